// Converts the JPEG glyph pictures in a directory into PNG files of the same pixels, once, so
// that the program decodes every picture with the image readers Qt has built in (JPEG needs a
// plugin loaded at run time, PNG and BMP do not).
//
// Each picture is decoded as the program decoded it (Qt's JPEG reader, then 8-bit grey), saved
// as an 8-bit grey PNG next to it, read back and compared pixel by pixel; the JPEG is removed
// only when the PNG holds exactly the same pixels. Needs Qt's JPEG plugin (qt6-image-formats
// plugins or libqt6gui6's imageformats/libqjpeg.so) at the time it runs.
//
// Run from the repository root:
//   build/jpeg_glyphs_to_png [--dir artwork/glyphs] [--keep]

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "jpeg_glyphs_to_png: %s\n", qPrintable(message));
  std::exit(1);
}

bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width())) != 0) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QString dir_path = "artwork/glyphs";
  bool keep = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--keep") {
      keep = true;
    } else if (args[i] == "--dir" && i + 1 < args.size()) {
      dir_path = args[++i];
    } else {
      std::printf("usage: jpeg_glyphs_to_png [--dir DIR] [--keep]\n"
                  "Replaces every DIR/*.jpg (default artwork/glyphs) by a PNG of the same decoded\n"
                  "8-bit grey pixels; --keep leaves the JPEG files in place.\n");
      return args[i] == "--help" ? 0 : 1;
    }
  }
  if (!QImageReader::supportedImageFormats().contains("jpeg"))
    Fail("this Qt reads no JPEG: install Qt's JPEG image plugin");

  const QDir dir(dir_path);
  const QStringList jpegs = dir.entryList({"*.jpg"}, QDir::Files, QDir::Name);
  if (jpegs.isEmpty()) Fail("no JPEG pictures in " + dir_path);
  for (const QString& name : jpegs) {
    const QString jpeg = dir.filePath(name);
    QImageReader reader(jpeg);
    const QImage decoded = reader.read().convertToFormat(QImage::Format_Grayscale8);
    if (decoded.isNull()) Fail("cannot decode " + jpeg + ": " + reader.errorString());
    const QString png = dir.filePath(QFileInfo(name).completeBaseName() + ".png");
    // Highest compression: the files are stored once and decoded once per run.
    if (!decoded.save(png, "PNG", 0)) Fail("cannot write " + png);
    const QImage back = QImage(png);
    if (back.format() != QImage::Format_Grayscale8 || !SamePixels(back, decoded))
      Fail(png + " does not hold the pixels of " + jpeg);
    if (!keep && !QFile::remove(jpeg)) Fail("cannot remove " + jpeg);
    std::printf("%s -> %s (%dx%d, same pixels)\n", qPrintable(jpeg), qPrintable(png), decoded.width(),
                decoded.height());
  }
  return 0;
}
