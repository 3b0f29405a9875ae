// The page geometry of the addition/subtraction sheets ("+-printパラメータ"): derives the
// starting layout values of a print run from the canvas's printable area, the grid, the lines
// per problem, the answers switch and the widest problems at the front of the store.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// "+-printパラメータ": sets every page, grid, cell and glyph value of ctx.layout afresh (pen,
// pitches and answer pitch aside). Reads the page size from ctx.canvas; rows, columns,
// lines_per_problem and answers_on_sheet from ctx.request; and the digit_count of
// problems[1..100] whatever they hold. The three counts must be at least 1. Draws nothing.
void AddSubGeometry(DrillContext& ctx);

}  // namespace dotdrill
