// The artwork the Qt backend draws with: the handwritten glyphs, drawn from the outlines of a
// face of their own (artwork_outlines.h) where it has them and otherwise from their pictures,
// decoded into 8-bit grey images, and the handwriting face of the canvas's text, both faces
// registered with Qt as application fonts. All are built into the program (artwork/glyphs.qrc,
// artwork/fonts.qrc) and read only
// with what Qt itself carries (its PNG and BMP readers, FreeType), so printing needs neither an
// image plugin nor an installed font. Artwork read from files that may be damaged is loaded in
// full up front: a picture or face that cannot be loaded is a device error
// (DeviceFault::BrokenArtwork), which QtCanvas reports before its first page. The program's own
// artwork is read as it is used, so a run decodes only the pictures it draws and registers the
// face only when it writes text; one of its files that fails then stops the run with
// ArtworkFailure. Either way a sheet with its digits or its sentence missing is never printed.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

#include "platform/device_error.h"
#include "platform/picture.h"
#include "platform/qt/artwork_outlines.h"

namespace dotdrill::qt {

// Where the built-in pictures and face are among the program's resources.
inline constexpr char kBuiltInPictureDirectory[] = ":/glyphs";
inline constexpr char kBuiltInFace[] = ":/fonts/KleeOne-Regular-dotdrill.ttf";
inline constexpr char kBuiltInGlyphFace[] = ":/fonts/KleeOne-SemiBold-glyphs.ttf";

// Makes the built-in files (kBuiltInPictureDirectory, kBuiltInFace, kBuiltInGlyphFace) readable
// as resources; once per process, needing no QGuiApplication.
void UseBuiltInResources();

// The picture's file name: its name and the format it is stored in ("digit0.png",
// "circled12.bmp"), or empty for None.
QString PictureFileName(Picture picture);

class Artwork {
 public:
  // Decodes every picture from `picture_directory` (a directory or a resource prefix holding the
  // files PictureFileName names) and registers the face in the font file `face_path` and, unless
  // `glyph_face_path` is empty, the glyph face in that file, whose outlines are then drawn
  // instead of the pictures they replace. Needs a QGuiApplication. Whatever fails is recorded in
  // Error(), the first failure winning.
  static Artwork Load(const QString& picture_directory, const QString& face_path,
                      const QString& glyph_face_path = QString());

  // The same files, read as they are used: nothing is read here; each picture is decoded by the
  // first Image() that asks for it and the face is registered by the first FaceFamily(). For
  // files known to load (the program's own, which its tests load in full): one that fails on
  // first use throws ArtworkFailure instead of being drawn as nothing. Needs a QGuiApplication
  // by the time the face is asked for.
  static Artwork OnDemand(const QString& picture_directory, const QString& face_path,
                          const QString& glyph_face_path = QString());

  // The decoded picture: 8-bit grey; a null image for Picture::None or a picture that failed.
  // The same QImage object on every call, so a PDF writer, which caches images by
  // QImage::cacheKey(), embeds each picture once per file.
  const QImage& Image(Picture picture) const;

  // The family the face was registered under ("Klee One"), or empty when it failed.
  const QString& FaceFamily() const;

  // The glyphs drawn from the glyph face's outlines, made on first use when on demand (the face
  // registered then); empty without a glyph face. Use it on the GUI thread.
  const GlyphOutlines& Outlines() const;

  // The first picture or face that could not be loaded, or nothing.
  const std::optional<DeviceError>& Error() const { return error_; }

  // No pictures and no face, failed with `error`.
  static Artwork Unavailable(const DeviceError& error);

 private:
  // Where the files are read from while some are still to be read (on demand); empty otherwise.
  QString picture_directory_;
  QString face_path_;
  QString glyph_face_path_;
  mutable bool face_pending_ = false;
  mutable bool outlines_pending_ = false;
  mutable GlyphOutlines outlines_;
  // Filled as the pictures and the face are read (on demand, by the const accessors).
  mutable std::array<QImage, kPictureCount> images_;
  mutable QString face_family_;
  std::optional<DeviceError> error_;
};

// A file of artwork read on demand that could not be loaded: the error says which and why, and
// what() says it in a line for the user.
class ArtworkFailure : public std::runtime_error {
 public:
  explicit ArtworkFailure(const DeviceError& error);
  const DeviceError& Error() const { return error_; }

 private:
  DeviceError error_;
};

// The program's own artwork, on demand: made once for the running QGuiApplication, on first use,
// each picture decoded and the face registered once, so it is one set of images and one
// registration of the face for the application's lifetime, which the reference must not
// outlive. Use it on the GUI thread. Without a QGuiApplication the face cannot be registered,
// and the artwork is the error that says so.
const Artwork& BuiltInArtwork();

}  // namespace dotdrill::qt
