// The glyph size and digit pitch of one problem in column form, shared by the column sheets of
// addition/subtraction and multiplication: as wide as the cell allows for the problem's digit
// columns, at most seven eighths of a line high, digits at most one glyph width apart.
#pragma once

#include <cstdint>

#include "context/layout_state.h"

namespace dotdrill {

// Sets digit_pitch, glyph_width and glyph_height from cell_width, line_height and the problem's
// digit_count (which may be 0: the divisor stays positive).
void SizeColumnGlyphs(LayoutState& g, std::int32_t digit_count);

// Narrows the cells the column glyphs are sized from by a fortieth (at least a pixel), so that
// the digits and their pitch narrow with them; false when the cell has no width left to give.
bool NarrowColumnCells(LayoutState& g);

}  // namespace dotdrill
