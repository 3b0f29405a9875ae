/*
 * Draws an answer on a fixed grid of digit columns measured from the pen position, so that answers
 * started at the same x line up by place value however many digits they have.
 */
#include "printers/answer_format.h"

#include "layout/worksheet_frame.h"

namespace dotdrill {

void DrawFixedColumnAnswer(DrillContext& ctx, std::int32_t value, DecimalScale scale) {
  const LayoutState& g = ctx.layout;
  const std::int32_t x0 = g.pen_x;
  const std::int32_t y0 = g.pen_y;
  const std::int32_t q = g.answer_pitch;
  auto draw = [&](std::int32_t x, std::int32_t width, Picture picture) {
    DrawGlyph3(ctx, PictureRect(x, y0, width, g.small_glyph_height), picture);
  };
  auto digit = [&](std::int32_t x, std::int32_t d) { draw(x, g.small_glyph_width, ctx.glyphs.Glyph(d)); };

  // The units column is the third; the thousands stand left of the grid position.
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(value, place, scale)) digit(x0 + (kHundreds - place) * q, IntegerDigit(value, place, scale));
  // Drawn without the Reaches test, so a value below one still shows a 0 before its point.
  digit(x0 + 2 * q, IntegerDigit(value, kUnits, scale));
  if (HasFraction(value, scale)) draw(x0 + 3 * q, g.small_glyph_width / 3, ctx.glyphs.Glyph(kPointSlot));
  // The point takes only a third of a pitch: with q = 30 it stands at x0 + 90, the first fraction
  // digit at x0 + 100 and the second at x0 + 130.
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(value, place, scale)) digit(x0 + (2 + place) * q + q / 3, FractionDigit(value, place, scale));
}

}  // namespace dotdrill
