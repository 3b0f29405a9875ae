/*
 * Draws an answer's circled number and then advances pen_x, so the value has to be drawn after it,
 * from the pen.
 */
#include "sheets/answer_number.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {

void DrawAnswerNumber(DrillContext& ctx, std::int32_t number) {
  LayoutState& g = ctx.layout;
  const std::int32_t h = g.small_glyph_height;
  const ValueScope mark(ctx);
  DrawGlyph(ctx, AnswerNumberRect(g.pen_x, g.pen_y, h), ctx.glyphs.CircledNumber(number), kCircledStrokes);
  g.pen_x += AnswerNumberAdvance(h);
}

}  // namespace dotdrill
