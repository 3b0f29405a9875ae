#include "printers/product_answer_format.h"

#include "printers/answer_format.h"

namespace dotdrill {

void DrawProductAnswer(DrillContext& ctx, std::int32_t product) {
  // The fixed-column format in ten-thousandths keeps the thousands one column left of its
  // position; a product owns that column, so the format is drawn one column further right.
  LayoutState& g = ctx.layout;
  const std::int32_t x0 = g.pen_x;
  g.pen_x = x0 + g.answer_pitch;
  DrawFixedColumnAnswer(ctx, product, kTenThousandths);
  g.pen_x = x0;
}

void FitProductAnswers(LayoutState& g) {
  const std::int32_t t = g.answer_pitch;
  const std::int32_t widest = 7 * t + t / 3 + g.small_glyph_width;
  if (widest + t / 2 <= g.cell_width) return;
  // 7 1/3 pitches, a glyph of two thirds of a pitch and a whole pitch to the next answer: 9.
  g.answer_pitch = g.cell_width / 9;
  const std::int32_t width_limit = (g.answer_pitch * 2) / 3;
  if (g.small_glyph_width > width_limit) g.small_glyph_width = width_limit;
  if (g.small_glyph_height > HeightForWidth(g.small_glyph_width)) g.small_glyph_height = HeightForWidth(g.small_glyph_width);
}

}  // namespace dotdrill
