/*
 * Computes the pictures of a value on fixed columns and draws them at the pen. Placing is separate
 * from drawing, so positions can be had without a canvas.
 */
#include "sheets/answer_format.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {

// With x = 0, pitch 30 and 12345 in hundredths, the digits 1, 2 and 3 stand at 0, 30 and 60, the
// point at 90, and 4 and 5 at 100 and 130; a thousands digit would stand at -30.
PlacedValue PlaceFixedColumnAnswer(std::int32_t value, DecimalScale scale, std::int32_t x, std::int32_t y,
                                   std::int32_t pitch, GlyphSize size) {
  PlacedValue placed;
  const std::int32_t q = pitch;
  auto digit = [&](std::int32_t at, std::int32_t d) { placed.Add(PictureRect(at, y, size.width, size.height), d); };

  // The units column is the third; the thousands stand left of the grid position.
  for (int place = kThousands; place > kUnits; --place)
    if (Reaches(value, place, scale)) digit(x + (kHundreds - place) * q, IntegerDigit(value, place, scale));
  digit(x + 2 * q, IntegerDigit(value, kUnits, scale));
  if (HasFraction(value, scale)) placed.Add(PictureRect(x + 3 * q, y, size.width / 3, size.height), kPointSlot);
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(value, place, scale)) digit(x + (2 + place) * q + q / 3, FractionDigit(value, place, scale));
  placed.end_x = x;
  return placed;
}

void DrawFixedColumnAnswer(DrillContext& ctx, std::int32_t value, DecimalScale scale) {
  const LayoutState& g = ctx.layout;
  DrawPlacedValue(ctx, PlaceFixedColumnAnswer(value, scale, g.pen_x, g.pen_y, g.answer_pitch,
                                              GlyphSize{g.small_glyph_width, g.small_glyph_height}));
}

}  // namespace dotdrill
