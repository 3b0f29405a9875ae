#include "printers/problem_line.h"

#include "layout/worksheet_frame.h"
#include "printers/decimal_places.h"

namespace dotdrill {

void DrawCompactValue(DrillContext& ctx, std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                      std::int32_t pitch) {
  LayoutState& g = ctx.layout;
  auto draw_and_advance = [&](std::int32_t d) {
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, size.width, size.height), ctx.glyphs.Glyph(d));
    g.pen_x += pitch;
  };
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(v, place, scale)) draw_and_advance(IntegerDigit(v, place, scale));
  draw_and_advance(IntegerDigit(v, kUnits, scale));
  if (HasFraction(v, scale))
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, point_width, size.height), ctx.glyphs.Glyph(kPointSlot));
  g.pen_x += pitch / 3;
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, scale)) draw_and_advance(FractionDigit(v, place, scale));
}

void DrawProblemLine(DrillContext& ctx, const Problem& problem, GlyphSize size) {
  LayoutState& g = ctx.layout;
  const std::int32_t p = g.digit_pitch;
  DrawCompactTerm(ctx, problem.operand1, size, size.width / 3);
  g.pen_x += p / 2;
  DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, size.width, size.height), ctx.glyphs.Glyph(problem.op_code));
  g.pen_x = g.pen_x + p + p / 2;
  DrawCompactTerm(ctx, problem.operand2, size, size.width / 4);
}

}  // namespace dotdrill
