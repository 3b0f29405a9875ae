// The division problem collection ("÷問題集print"): a numbered list of problems, circled number,
// dividend ÷ divisor, running down the first column and then the second; the answers, each after
// its circled number, in lines across the page under the list or on the separate answer sheet.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Prints request.sheets sheets on ctx.canvas in the worksheet frame; clears remainder_mode at
// the end, also when no sheet was asked for.
void PrintDivideCollectionSheet(DrillContext& ctx);

}  // namespace dotdrill
