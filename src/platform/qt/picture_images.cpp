#include "platform/qt/picture_images.h"

#include <QImageReader>
#include <QtGlobal>
#include <array>

// The resources are compiled into a static library; nothing else references them, so they are
// registered explicitly before the first read. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterGlyphResources() { Q_INIT_RESOURCE(glyphs); }

namespace dotdrill::qt {
namespace {

bool IsBitmap(Picture picture) {
  return picture == Picture::Ellipsis ||
         (static_cast<int>(picture) >= static_cast<int>(Picture::Circled1) &&
          static_cast<int>(picture) <= static_cast<int>(Picture::Circled30));
}

QImage Decode(Picture picture) {
  QImageReader reader(PictureResourcePath(picture));
  QImage image = reader.read();
  if (image.isNull()) {
    qWarning("dotdrill: cannot decode %s: %s", qPrintable(PictureResourcePath(picture)),
             qPrintable(reader.errorString()));
    return image;
  }
  return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace

QString PictureResourcePath(Picture picture) {
  if (picture == Picture::None) return {};
  const std::string_view name = PictureName(picture);
  return QStringLiteral(":/glyphs/") + QString::fromLatin1(name.data(), qsizetype(name.size())) +
         (IsBitmap(picture) ? QStringLiteral(".bmp") : QStringLiteral(".png"));
}

const QImage& PictureImage(Picture picture) {
  // Decoded in one go and never modified: one QImage (one cacheKey) per picture for the process.
  static const std::array<QImage, kPictureCount> images = [] {
    RegisterGlyphResources();
    std::array<QImage, kPictureCount> all;
    for (int i = 1; i < kPictureCount; ++i) all[i] = Decode(static_cast<Picture>(i));
    return all;
  }();
  const int i = static_cast<int>(picture);
  return (i > 0 && i < kPictureCount) ? images[i] : images[0];
}

}  // namespace dotdrill::qt
