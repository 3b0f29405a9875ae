// The answer format of the column and horizontal addition/subtraction sheets: a value written
// right-aligned on a fixed units column in the small answer glyphs, in the decimal scale of the
// value (hundredths for sums and differences, ten-thousandths for products).
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "sheets/decimal_places.h"
#include "sheets/placed_glyphs.h"
#include "sheets/problem_line.h"

namespace dotdrill {

// Draws `value` from the grid position (pen_x, pen_y) with pictures small_glyph_width x
// small_glyph_height and digit columns answer_pitch apart: hundreds, tens and units in the first
// three columns, each integer place once the value reaches it (the units always); then the point
// (a third of a glyph wide, a third of a pitch) and the fraction places of `scale` a column each,
// up to the last non-zero one. A value of 1000 or more puts its thousands digit one column left
// of the grid position, so no digit is lost.
void DrawFixedColumnAnswer(DrillContext& ctx, std::int32_t value, DecimalScale scale);
// The pictures DrawFixedColumnAnswer draws for `value` at the grid position (x, y) with columns
// `pitch` apart and pictures of `size`; end_x is x, as the format leaves the pen where it was.
PlacedValue PlaceFixedColumnAnswer(std::int32_t value, DecimalScale scale, std::int32_t x, std::int32_t y,
                                   std::int32_t pitch, GlyphSize size);

}  // namespace dotdrill
