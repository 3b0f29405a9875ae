/*
 * Turns a fixed-point value into placed pictures and draws them from the pen. Placement needs no
 * context, so a caller can also use it just to find where a value ends. Drawing then moves pen_x
 * to that end, which lets a problem line chain its terms and sign.
 */
#include "printers/problem_line.h"

#include "layout/worksheet_frame.h"
#include "printers/decimal_places.h"

namespace dotdrill {

PlacedValue PlaceCompactValue(std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                              std::int32_t pitch, std::int32_t x, std::int32_t y) {
  PlacedValue placed;
  auto digit_and_advance = [&](std::int32_t d) {
    placed.Add(PictureRect(x, y, size.width, size.height), d);
    x += pitch;
  };
  // A place the value does not reach takes no column; the units stay outside the loop, so a value
  // below one still shows its 0.
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(v, place, scale)) digit_and_advance(IntegerDigit(v, place, scale));
  digit_and_advance(IntegerDigit(v, kUnits, scale));
  if (HasFraction(v, scale)) placed.Add(PictureRect(x, y, point_width, size.height), kPointSlot);
  // Added for whole values too: 1200 in hundredths at pitch 30 ends at x + 30 + 30 + 10.
  x += pitch / 3;
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, scale)) digit_and_advance(FractionDigit(v, place, scale));
  placed.end_x = x;
  return placed;
}

void DrawCompactValue(DrillContext& ctx, std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                      std::int32_t pitch) {
  LayoutState& g = ctx.layout;
  const PlacedValue placed = PlaceCompactValue(v, scale, size, point_width, pitch, g.pen_x, g.pen_y);
  DrawPlacedValue(ctx, placed);
  g.pen_x = placed.end_x;
}

void DrawProblemLine(DrillContext& ctx, const Problem& problem, GlyphSize size) {
  LayoutState& g = ctx.layout;
  const std::int32_t p = g.digit_pitch;
  DrawCompactTerm(ctx, problem.operand1, size, size.width / 3);
  // At pitch 30 the sign stands 15 past the pen, the second term 45 further.
  g.pen_x += p / 2;
  DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, size.width, size.height), ctx.glyphs.Glyph(problem.op_code));
  g.pen_x = g.pen_x + p + p / 2;
  DrawCompactTerm(ctx, problem.operand2, size, size.width / 4);
}

}  // namespace dotdrill
