// The page geometry of the problem collections ("問題集パラメータ"): one numbered problem line per
// cell, in one or two columns, with digits sized from the longest line at the front of the store
// and never larger than the header's pictures.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Sets print_height, page_width, left_margin, top_margin, row_count, columns, cell_height,
// cell_width, row_pitch, col_pitch, line_height, the glyph size and the header glyph size of
// ctx.layout afresh. Reads the page size from ctx.canvas, rows, columns and answers_on_sheet from
// ctx.request, and the horiz_length of problems[1..10] whatever they hold. Rows must be at least
// 1 and columns 1 or 2; a cell always has two lines, whatever lines_per_problem says. Draws nothing.
void CollectionGeometry(DrillContext& ctx);

}  // namespace dotdrill
