#include "printers/problem_line.h"

#include "layout/worksheet_frame.h"
#include "printers/decimal_places.h"

namespace dotdrill {

void DrawCompactTerm(DrillContext& ctx, std::int32_t v, GlyphSize size, std::int32_t point_width) {
  LayoutState& g = ctx.layout;
  const std::int32_t p = g.digit_pitch;
  auto draw_and_advance = [&](std::int32_t d) {
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, size.width, size.height), ctx.glyphs.Glyph(d));
    g.pen_x += p;
  };
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(v, place, kHundredths)) draw_and_advance(IntegerDigit(v, place, kHundredths));
  draw_and_advance(IntegerDigit(v, kUnits, kHundredths));
  if (HasFraction(v, kHundredths))
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, point_width, size.height), ctx.glyphs.Glyph(kPointSlot));
  g.pen_x += p / 3;
  for (int place = 1; place <= kHundredths.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, kHundredths)) draw_and_advance(FractionDigit(v, place, kHundredths));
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
