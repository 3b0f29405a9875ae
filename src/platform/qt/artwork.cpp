#include "platform/qt/artwork.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QObject>
#include <QStringList>

// The resources are compiled into a static library that nothing else references, so they are
// registered explicitly before the first read. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterArtworkResources() {
  Q_INIT_RESOURCE(glyphs);
  Q_INIT_RESOURCE(fonts);
}

namespace dotdrill::qt {
namespace {

bool IsBitmap(Picture picture) {
  return picture == Picture::Ellipsis ||
         (static_cast<int>(picture) >= static_cast<int>(Picture::Circled1) &&
          static_cast<int>(picture) <= static_cast<int>(Picture::Circled30));
}

DeviceError Broken(const QString& path, const QString& reason) {
  return DeviceError{DeviceFault::BrokenArtwork, path.toStdString(), reason.toStdString()};
}

// The built-in artwork of one application object, kept as its child: Qt drops every application
// font when the QGuiApplication is destroyed, so the face registered for one application is gone
// for the next, which loads the artwork again.
class BuiltInArtworkOfApplication final : public QObject {
 public:
  explicit BuiltInArtworkOfApplication(QObject* application)
      : QObject(application),
        artwork(Artwork::Load(QString::fromLatin1(kBuiltInPictureDirectory), QString::fromLatin1(kBuiltInFace))) {}

  const Artwork artwork;
};

}  // namespace

QString PictureFileName(Picture picture) {
  if (picture == Picture::None) return {};
  const std::string_view name = PictureName(picture);
  return QString::fromLatin1(name.data(), qsizetype(name.size())) +
         (IsBitmap(picture) ? QStringLiteral(".bmp") : QStringLiteral(".png"));
}

Artwork Artwork::Load(const QString& picture_directory, const QString& face_path) {
  Artwork artwork;
  auto fail = [&artwork](const DeviceError& error) {
    if (!artwork.error_) artwork.error_ = error;
  };
  const QDir directory(picture_directory);
  for (int i = 1; i < kPictureCount; ++i) {
    const QString path = directory.filePath(PictureFileName(static_cast<Picture>(i)));
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
      fail(Broken(path, reader.errorString()));
      continue;
    }
    artwork.images_[i] = image.convertToFormat(QImage::Format_Grayscale8);
  }
  const int face = QFontDatabase::addApplicationFont(face_path);
  const QStringList families = face < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(face);
  if (families.isEmpty())
    fail(Broken(face_path, QStringLiteral("not a font file that can be loaded")));
  else
    artwork.face_family_ = families.first();
  return artwork;
}

const QImage& Artwork::Image(Picture picture) const {
  const int i = static_cast<int>(picture);
  return (i > 0 && i < kPictureCount) ? images_[i] : images_[0];
}

Artwork Artwork::Unavailable(const DeviceError& error) {
  Artwork artwork;
  artwork.error_ = error;
  return artwork;
}

const Artwork& BuiltInArtwork() {
  static const bool registered = (RegisterArtworkResources(), true);
  (void)registered;
  QGuiApplication* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!application) {
    static const Artwork without_application = Artwork::Unavailable(
        Broken(QString::fromLatin1(kBuiltInFace), QStringLiteral("fonts need a QGuiApplication")));
    return without_application;
  }
  for (QObject* child : application->children())
    if (const auto* loaded = dynamic_cast<const BuiltInArtworkOfApplication*>(child)) return loaded->artwork;
  return (new BuiltInArtworkOfApplication(application))->artwork;
}

}  // namespace dotdrill::qt
