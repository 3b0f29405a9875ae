#include "platform/qt/artwork.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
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

void UseBuiltInResources() {
  static const bool registered = (RegisterArtworkResources(), true);
  (void)registered;
}
namespace {

bool IsBitmap(Picture picture) {
  return picture == Picture::Ellipsis ||
         (static_cast<int>(picture) >= static_cast<int>(Picture::Circled1) &&
          static_cast<int>(picture) <= static_cast<int>(Picture::Circled30));
}

DeviceError Broken(const QString& path, const QString& reason) {
  return DeviceError{DeviceFault::BrokenArtwork, path.toStdString(), reason.toStdString()};
}

// The picture in the file `path`, 8-bit grey; a null image and `error` set when it cannot be read.
QImage DecodePicture(const QString& path, std::optional<DeviceError>& error) {
  // Read as the format its name says, by Qt's own reader of it: no image plugin is loaded and
  // asked to recognise the file.
  QImageReader reader(path, path.endsWith(QLatin1String(".bmp")) ? QByteArrayLiteral("bmp") : QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) {
    error = Broken(path, reader.errorString());
    return image;
  }
  return image.convertToFormat(QImage::Format_Grayscale8);
}

// Registers the face in the font file `face_path`: the family it was registered under; empty and
// `error` set when it cannot be registered.
QString RegisterFace(const QString& face_path, std::optional<DeviceError>& error) {
  const int face = QFontDatabase::addApplicationFont(face_path);
  const QStringList families = face < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(face);
  if (families.isEmpty()) {
    error = Broken(face_path, QStringLiteral("not a font file that can be loaded"));
    return {};
  }
  return families.first();
}

// The glyphs of the face in the font file `path`, registered here; empty and `error` set when it
// cannot be registered or is not the face found again by its family and style (an installed
// face of the same names would be).
GlyphOutlines ReadOutlines(const QString& path, std::optional<DeviceError>& error) {
  const QString family = RegisterFace(path, error);
  if (family.isEmpty()) return {};
  QFont font(family);
  font.setStyleName(QRawFont(path, 100).styleName());
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
  GlyphOutlines outlines = GlyphOutlines::FromFace(font);
  if (QRawFont::fromFont(font).familyName() != family || outlines.Empty()) {
    error = Broken(path, QStringLiteral("a face without the glyphs' characters"));
    return {};
  }
  return outlines;
}

// The built-in artwork of one application object, kept as its child: Qt drops every application
// font when the QGuiApplication is destroyed, so the face registered for one application is gone
// for the next, which makes the artwork again.
class BuiltInArtworkOfApplication final : public QObject {
 public:
  explicit BuiltInArtworkOfApplication(QObject* application)
      : QObject(application),
        artwork(Artwork::OnDemand(QString::fromLatin1(kBuiltInPictureDirectory), QString::fromLatin1(kBuiltInFace),
                                  QString::fromLatin1(kBuiltInGlyphFace))) {}

  const Artwork artwork;
};

}  // namespace

QString PictureFileName(Picture picture) {
  if (picture == Picture::None) return {};
  const std::string_view name = PictureName(picture);
  return QString::fromLatin1(name.data(), qsizetype(name.size())) +
         (IsBitmap(picture) ? QStringLiteral(".bmp") : QStringLiteral(".png"));
}

Artwork Artwork::Load(const QString& picture_directory, const QString& face_path, const QString& glyph_face_path) {
  Artwork artwork;
  const QDir directory(picture_directory);
  std::optional<DeviceError> error;
  auto keep_first = [&artwork, &error] {
    if (!artwork.error_) artwork.error_ = error;
  };
  for (int i = 1; i < kPictureCount; ++i) {
    artwork.images_[i] = DecodePicture(directory.filePath(PictureFileName(static_cast<Picture>(i))), error);
    keep_first();
  }
  artwork.face_family_ = RegisterFace(face_path, error);
  keep_first();
  if (!glyph_face_path.isEmpty()) {
    artwork.outlines_ = ReadOutlines(glyph_face_path, error);
    keep_first();
  }
  return artwork;
}

Artwork Artwork::OnDemand(const QString& picture_directory, const QString& face_path,
                          const QString& glyph_face_path) {
  Artwork artwork;
  artwork.picture_directory_ = picture_directory;
  artwork.face_path_ = face_path;
  artwork.glyph_face_path_ = glyph_face_path;
  artwork.face_pending_ = true;
  artwork.outlines_pending_ = !glyph_face_path.isEmpty();
  return artwork;
}

const QImage& Artwork::Image(Picture picture) const {
  const int i = static_cast<int>(picture);
  if (i <= 0 || i >= kPictureCount) return images_[0];
  if (images_[i].isNull() && !picture_directory_.isEmpty()) {
    std::optional<DeviceError> error;
    images_[i] = DecodePicture(QDir(picture_directory_).filePath(PictureFileName(picture)), error);
    if (error) throw ArtworkFailure(*error);
  }
  return images_[i];
}

const QString& Artwork::FaceFamily() const {
  if (face_pending_) {
    std::optional<DeviceError> error;
    face_family_ = RegisterFace(face_path_, error);
    if (error) throw ArtworkFailure(*error);
    face_pending_ = false;  // registered once; a face that failed is tried again on the next call
  }
  return face_family_;
}

const GlyphOutlines& Artwork::Outlines() const {
  if (outlines_pending_) {
    std::optional<DeviceError> error;
    outlines_ = ReadOutlines(glyph_face_path_, error);
    if (error) throw ArtworkFailure(*error);
    outlines_pending_ = false;
  }
  return outlines_;
}

Artwork Artwork::Unavailable(const DeviceError& error) {
  Artwork artwork;
  artwork.error_ = error;
  return artwork;
}

ArtworkFailure::ArtworkFailure(const DeviceError& error)
    : std::runtime_error("the program is damaged: cannot load its artwork " + error.target +
                         (error.reason.empty() ? std::string() : ": " + error.reason)),
      error_(error) {}

const Artwork& BuiltInArtwork() {
  UseBuiltInResources();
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
