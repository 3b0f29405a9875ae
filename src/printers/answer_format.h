// The answer format of the addition/subtraction column and horizontal sheets: a sum or
// difference in hundredths, right-aligned on a fixed units column, in the small answer glyphs.
#pragma once

#include <cstdint>

#include "context/drill_context.h"

namespace dotdrill {

// Draws `answer` from the grid position (pen_x, pen_y) with pictures small_glyph_width x
// small_glyph_height and digit columns answer_pitch apart: hundreds, tens and units in the first
// three columns, the point and the two fraction digits after them. An answer of 1000.00 or more
// puts its thousands digit one column left of the grid position, so no digit is lost.
void DrawAddSubAnswer(DrillContext& ctx, std::int32_t answer);

}  // namespace dotdrill
