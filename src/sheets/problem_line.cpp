/*
 * Writes a problem on one line, placing each term's pictures before drawing them. The layout's pen
 * carries the position from the first term past the sign to the second, so a caller sets pen_x,
 * pen_y and digit_pitch first. Only pen_x moves.
 */
#include "sheets/problem_line.h"

#include "layout/glyph_drawing.h"
#include "sheets/decimal_places.h"

namespace dotdrill {

// For 1250 in hundredths at pitch 30, the digits 1 and 2 stand at x and x + 30, the point at x +
// 60 and the 5 at x + 70; end_x is x + 100.
PlacedValue PlaceCompactValue(std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                              std::int32_t pitch, std::int32_t x, std::int32_t y) {
  PlacedValue placed;
  auto digit_and_advance = [&](std::int32_t d) {
    placed.Add(PictureRect(x, y, size.width, size.height), d);
    x += pitch;
  };
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(v, place, scale)) digit_and_advance(IntegerDigit(v, place, scale));
  digit_and_advance(IntegerDigit(v, kUnits, scale));
  if (HasFraction(v, scale)) placed.Add(PictureRect(x, y, point_width, size.height), kPointSlot);
  // Added even without a point, so a lone 7 at pitch 30 ends at x + 40.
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
  // The next picture on the line starts from here, so the pen must take over the placed end.
  g.pen_x = placed.end_x;
}

namespace {

// How a line writes its two terms and its sign.
struct LineForm {
  DecimalScale first;
  DecimalScale second;
  std::int32_t second_point_divisor;  // the second term's point is a picture width over this wide
  int sign_strokes;
};

void DrawLine(DrillContext& ctx, const Problem& problem, GlyphSize size, const LineForm& form) {
  LayoutState& g = ctx.layout;
  const std::int32_t p = g.digit_pitch;
  DrawCompactValue(ctx, problem.operand1, form.first, size, size.width / 3, p);
  g.pen_x += p / 2;
  DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, size.width, size.height), ctx.glyphs.Glyph(problem.op_code),
            form.sign_strokes);
  // One pitch passes the sign, and the half pitch repeats the gap before it.
  g.pen_x = g.pen_x + p + p / 2;
  DrawCompactValue(ctx, problem.operand2, form.second, size, size.width / form.second_point_divisor, p);
}

}  // namespace

void DrawProblemLine(DrillContext& ctx, const Problem& problem, GlyphSize size) {
  DrawLine(ctx, problem, size, {kHundredths, kHundredths, 4, 3});
}

void DrawDivisionLine(DrillContext& ctx, const Problem& problem, GlyphSize size, int sign_strokes) {
  DrawLine(ctx, problem, size, {kTenThousandths, kHundredths, 3, sign_strokes});
}

}  // namespace dotdrill
