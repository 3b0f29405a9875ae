// The addition/subtraction horizontal sheet ("+-print横書"): in every cell the problem on one
// line in small glyphs, and under it a work area with a large sign and a rule across the cell
// for rewriting it in column form; the answers only in the frame's answer section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Prints the requested number of sheets on ctx.canvas in the worksheet frame, with the lines per problem the
// category set (lines_per_problem is left as it is).
void PrintAddSubHorizontalSheet(DrillContext& ctx);

}  // namespace dotdrill
