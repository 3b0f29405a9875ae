// The division horizontal sheet ("÷print横書"): in every cell the problem on one line, dividend
// ÷ divisor in small glyphs, and two glyph heights lower an empty division bracket with its
// overline for the pupil's working; the answers only in the frame's answer section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// Prints request.sheets sheets on ctx.canvas in the worksheet frame; clears remainder_mode at
// the end, also when no sheet was asked for.
void PrintDivideHorizontalSheet(DrillContext& ctx);

}  // namespace dotdrill
