// Writes src/platform/pdf/glyph_placements_table.cpp, where the PDF writer puts the built-in glyph
// face's glyphs in each picture's box, placed as the Qt backend places them.
// Usage: glyph_placements OUTPUT.cpp (run from anywhere; the face is the program's embedded one).
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "glyph_placements_module.h"
#include "platform/qt/artwork.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyph_placements OUTPUT.cpp\n");
    return 2;
  }
  const dotdrill::qt::GlyphOutlines& outlines = dotdrill::qt::BuiltInArtwork().Outlines();
  if (outlines.Empty()) {
    std::fprintf(stderr, "glyph_placements: the built-in glyph face has no outlines\n");
    return 1;
  }
  const std::string text = dotdrill::glyph_placements::Table(outlines);
  if (text.empty()) {
    std::fprintf(stderr, "glyph_placements: a glyph's outline is not a run of its characters\n");
    return 1;
  }
  QSaveFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit()) {
    std::fprintf(stderr, "glyph_placements: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
