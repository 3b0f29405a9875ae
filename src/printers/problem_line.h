// The one-line problem writer: a problem written horizontally and compactly (first term, sign,
// second term, no equals sign, no blank places), as the horizontal sheet's problem line and the
// problem collection's lines show it. Terms are in hundredths.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "store/problem.h"

namespace dotdrill {

// The size of the pictures of one line.
struct GlyphSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Writes `v` from (pen_x, pen_y) at digit_pitch: its integer places from the highest it reaches
// (no leading zeros), the units always, then the point (point_width wide) and the first decimal
// when it is not whole, the second decimal when it is not 0. pen_x moves a pitch past each digit
// drawn and a third of a pitch for the point's place, drawn or not.
void DrawCompactTerm(DrillContext& ctx, std::int32_t v, GlyphSize size, std::int32_t point_width);

// Writes `problem` from (pen_x, pen_y) at digit_pitch p: operand1 (point a third of a picture
// wide), half a pitch, the sign of op_code, a pitch and a half, operand2 (point a quarter of a
// picture wide). pen_x ends after operand2.
void DrawProblemLine(DrillContext& ctx, const Problem& problem, GlyphSize size);

}  // namespace dotdrill
