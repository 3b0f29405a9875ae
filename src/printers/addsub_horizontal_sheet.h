// The addition/subtraction horizontal sheet ("+-print横書"): in every cell the problem on one
// line in small glyphs, and under it a work area with a large sign and a rule across the cell
// for rewriting it in column form; the answers only in the frame's answer section.
#pragma once

#include "control/drill_context.h"

namespace dotdrill {

// Prints SpinEdit4 sheets on ctx.printer in the worksheet frame, with the lines per problem the
// category set (SpinEdit3 is left as it is).
void Button4Click(DrillContext& ctx);

}  // namespace dotdrill
