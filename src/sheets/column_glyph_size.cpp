#include "sheets/column_glyph_size.h"

#include <algorithm>

namespace dotdrill {

void SizeColumnGlyphs(LayoutState& g, std::int32_t digit_count) {
  // digit_count columns and two thirds of one more for the sign's side.
  std::int32_t p = (g.cell_width * 3) / (digit_count * 3 + 2);
  g.glyph_width = p;
  g.glyph_height = HeightForWidth(p);
  if ((g.line_height * 7) / 8 < g.glyph_height) {
    g.glyph_height = (g.line_height * 7) / 8;
    g.glyph_width = WidthForHeight(g.glyph_height);
  }
  // The gap between two digits never exceeds a glyph width.
  if (g.glyph_width * 2 < p) p = g.glyph_width * 2;
  g.digit_pitch = p;
}

bool NarrowColumnCells(LayoutState& g) {
  const std::int32_t step = std::max(1, g.cell_width / 40);
  if (g.cell_width <= step) return false;
  g.cell_width -= step;
  return true;
}

}  // namespace dotdrill
