// The artwork the Qt backend draws with: the handwritten glyph pictures, decoded into 8-bit grey
// images, and the handwriting face of the canvas's text, registered with Qt as an application
// font. Both are built into the program (artwork/glyphs.qrc, artwork/fonts.qrc) and read only
// with what Qt itself carries (its PNG and BMP readers, FreeType), so printing needs neither an
// image plugin nor an installed font. A picture or face that cannot be loaded is a device error
// (DeviceFault::BrokenArtwork), which QtPrinter reports before its first page: a sheet with its
// digits or its sentence missing is never printed.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <optional>

#include "platform/device_error.h"
#include "platform/picture.h"

namespace dotdrill::qt {

// Where the built-in pictures and face are among the program's resources.
inline constexpr char kBuiltInPictureDirectory[] = ":/glyphs";
inline constexpr char kBuiltInFace[] = ":/fonts/KleeOne-Regular-dotdrill.ttf";

// The picture's file name: its name and the format it is stored in ("digit0.png",
// "circled12.bmp"), or empty for None.
QString PictureFileName(Picture picture);

class Artwork {
 public:
  // Decodes every picture from `picture_directory` (a directory or a resource prefix holding the
  // files PictureFileName names) and registers the face in the font file `face_path`. Needs a
  // QGuiApplication. Whatever fails is recorded in Error(), the first failure winning.
  static Artwork Load(const QString& picture_directory, const QString& face_path);

  // The decoded picture: 8-bit grey; a null image for Picture::None or a picture that failed.
  // The same QImage object on every call, so a PDF writer, which caches images by
  // QImage::cacheKey(), embeds each picture once per file.
  const QImage& Image(Picture picture) const;

  // The family the face was registered under ("Klee One"), or empty when it failed.
  const QString& FaceFamily() const { return face_family_; }

  // The first picture or face that could not be loaded, or nothing.
  const std::optional<DeviceError>& Error() const { return error_; }

  // No pictures and no face, failed with `error`.
  static Artwork Unavailable(const DeviceError& error);

 private:
  std::array<QImage, kPictureCount> images_;
  QString face_family_;
  std::optional<DeviceError> error_;
};

// The program's own artwork: loaded once for the running QGuiApplication, on first use, and
// never changed afterwards, so it is one set of images and one registration of the face for the
// application's lifetime, which the reference must not outlive. Use it on the GUI thread. Without
// a QGuiApplication the face cannot be registered, and the artwork is the error that says so.
const Artwork& BuiltInArtwork();

}  // namespace dotdrill::qt
