// Writes web/page/glyph_paths.js, the web page's glyphs drawn from the built-in glyph face's
// outlines, placed as the native backend places them.
// Usage: glyph_paths OUTPUT.js (run from anywhere; the face is the program's embedded one).
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "glyph_paths_module.h"
#include "platform/qt/artwork.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyph_paths OUTPUT.js\n");
    return 2;
  }
  const dotdrill::qt::GlyphOutlines& outlines = dotdrill::qt::BuiltInArtwork().Outlines();
  if (outlines.Empty()) {
    std::fprintf(stderr, "glyph_paths: the built-in glyph face has no outlines\n");
    return 1;
  }
  const std::string text = dotdrill::glyph_paths::Module(outlines);
  QSaveFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit()) {
    std::fprintf(stderr, "glyph_paths: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
