// The page geometry of the multiplication and division sheets in column and horizontal form
// ("×printパラメータ"): the starting layout values of a print run from the canvas's printable
// area, the grid, the lines per problem, the answers switch and the widest problems at the
// front of the store. On landscape paper it turns a grid with more rows than columns.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// "×printパラメータ". On a page wider than high, first exchanges request.rows and
// request.columns when there are more rows than columns; the exchange stays in the request
// (the cell walk and the answer grid read it) until the print control sets the grid again.
// Then sets every value of ctx.layout from print_height to header_glyph_width afresh, and
// narrows the glyph to the widest of problems[1..100]. Leaves max_digit_count, the small glyph
// size and the cell and pen positions alone. rows, columns and lines_per_problem must be at
// least 1. Draws nothing.
void MulDivGeometry(DrillContext& ctx);

}  // namespace dotdrill
