// The working of a column sum or difference in the red copy (途中の式): each carried 1 small above
// the column that receives it; each upper digit that lends one to its right struck with a short
// stroke, the digit one less (9 for a 0 that has borrowed itself) small above it. Both stand in
// a band above the upper operand, which the red copy leaves free by lowering the problem in its
// cell.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "sheets/problem_line.h"
#include "sheets/red_answers.h"
#include "store/problem.h"

namespace dotdrill {

// How far the red copy lowers a problem of `digit` size so that its marks fit above it.
std::int32_t AddSubWorkingLead(GlyphSize digit);

// Whether a cell has room for the problem lowered by the lead: the band of marks, its `lines`
// lines of line_height and a mark's gap before the next row within the cell's share of the grid
// (row_pitch), and marks high enough to read.
bool AddSubWorkingFits(const LayoutState& g, GlyphSize digit, std::int32_t lines);

// Writes the marks of `problem` above its upper operand, whose digits stand at `top` in the
// columns of `at` (the answer's columns) in `digit` size; `pen` is the width of a strike.
void WriteAddSubWorking(DrillContext& ctx, const Problem& problem, const AnswerColumns& at, std::int32_t top,
                        GlyphSize digit, std::int32_t pen);

}  // namespace dotdrill
