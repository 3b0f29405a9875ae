// The page geometry of the addition/subtraction sheets ("+-printパラメータ"): derives the
// starting layout values of a print run from the printer's printable area, the grid, the lines
// per problem, the answers switch and the widest problems at the front of the store.
#pragma once

#include "control/drill_context.h"

namespace dotdrill {

// Sets every value of ctx.layout from PrintHeight to MaxDigitCount afresh, in that order. Reads
// the page size from ctx.printer, SpinEdit1..3 and CheckBox12 from ctx.request, and the
// DigitCount of mondai[1..100] whatever they hold. SpinEdit1..3 must be at least 1. Draws nothing.
void Button3Click(DrillContext& ctx);

}  // namespace dotdrill
