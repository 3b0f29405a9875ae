// The part of the page geometry that the column and horizontal sheets of every family share:
// from the printable area, the grid, the lines per problem and the answers switch to the cell
// sizes and pitches, the line and glyph sizes and the header glyph. Each family brings its own
// gap between cells.
#pragma once

#include <cstdint>

#include "context/drill_context.h"

namespace dotdrill {

// The page and grid values that every geometry starts from: print_height (the whole page, or
// 13/15 of it when the answers go on the sheet), page_width, the margins, row_count and
// columns, from ctx.canvas and ctx.request.
void SetPageAndGrid(DrillContext& ctx);

// The gap between cells, across and down, for `columns` columns and the left margin `l`.
using ColGapRule = std::int32_t (*)(std::int32_t columns, std::int32_t l);

// Sets ctx.layout from print_height to header_glyph_height afresh, in that order, with the gap of
// `col_gap`, then narrows the glyph to the widest problem among problems[1..100] (whatever they
// hold, digit_count capped at 6) and keeps a line at most a quarter taller than the glyph.
// Reads the page size from ctx.canvas and rows, columns, lines_per_problem and
// answers_on_sheet from ctx.request; the three counts must be at least 1. Returns the capped
// widest digit_count. Draws nothing.
std::int32_t CellGridGeometry(DrillContext& ctx, ColGapRule col_gap);

}  // namespace dotdrill
