// The addition/subtraction column sheet ("+-print筆算"): in every cell the two operands one above
// the other, aligned on the units column, the sign left of the second and a rule under them,
// with one empty line below; the answers only in the frame's answer section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Prints the requested number of sheets on ctx.canvas in the worksheet frame. Leaves lines_per_problem at 3.
void PrintAddSubColumnSheet(DrillContext& ctx);

}  // namespace dotdrill
