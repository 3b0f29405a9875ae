// The one-line problem writer: a problem written horizontally and compactly (first term, sign,
// second term, no equals sign, no blank places), as the horizontal sheet's problem line and the
// problem collection's lines show it. Terms are in hundredths, a dividend in ten-thousandths; the
// compact value writer under it also writes the collections' answers.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "sheets/decimal_places.h"
#include "sheets/placed_glyphs.h"
#include "store/problem.h"

namespace dotdrill {

// The size of the pictures of one line.
struct GlyphSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Writes `v`, in the decimal places of `scale`, from (pen_x, pen_y) at `pitch`: its integer places
// from the highest it reaches (no leading zeros, the thousands at most), the units always, then
// the point (point_width wide) and the decimals up to the last one that is not 0. pen_x moves a
// pitch past each digit drawn and a third of a pitch for the point's place, drawn or not. The
// problem collections write their answers with it.
void DrawCompactValue(DrillContext& ctx, std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                      std::int32_t pitch);
// The pictures DrawCompactValue draws for `v` with the pen at (x, y), and the pen's x after them.
PlacedValue PlaceCompactValue(std::int32_t v, DecimalScale scale, GlyphSize size, std::int32_t point_width,
                              std::int32_t pitch, std::int32_t x, std::int32_t y);

// Writes `problem` from (pen_x, pen_y) at digit_pitch p: operand1 (point a third of a picture
// wide), half a pitch, the sign of op_code (drawn three times), a pitch and a half, operand2 (point
// a quarter of a picture wide). pen_x ends after operand2.
void DrawProblemLine(DrillContext& ctx, const Problem& problem, GlyphSize size);

// The same for a division: the dividend in ten-thousandths, the divisor in hundredths, both points
// a third of a picture wide, the sign drawn `sign_strokes` times.
void DrawDivisionLine(DrillContext& ctx, const Problem& problem, GlyphSize size, int sign_strokes);

}  // namespace dotdrill
