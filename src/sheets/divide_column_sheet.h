// The division column sheet ("÷print筆算"): in every cell a long division set up for the pupil,
// the divisor, the tall division bracket, the overline and the dividend under it, with an empty
// band above for the quotient; the quotients (and remainders) only in the frame's answer section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Prints request.sheets sheets on ctx.canvas in the worksheet frame; clears remainder_mode at
// the end, also when no sheet was asked for.
void PrintDivideColumnSheet(DrillContext& ctx);

}  // namespace dotdrill
