// The multiplication column sheet ("×print筆算"): in every cell the two factors one above the
// other, right-aligned at their last digits as in written multiplication of decimals, the sign
// in front of the second factor and a rule under them; the products only in the frame's answer
// section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// "×print筆算". Prints the requested number of sheets on ctx.canvas in the worksheet frame,
// with the multiplication/division geometry (which may exchange rows and columns on a landscape
// page) and the lines per problem the category set.
void PrintMultiplyColumnSheet(DrillContext& ctx);

}  // namespace dotdrill
