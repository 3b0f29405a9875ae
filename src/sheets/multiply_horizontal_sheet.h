// The multiplication horizontal sheet ("×print横書"): in every cell the problem written on one
// line in small glyphs, and under it a work area with a large multiplication sign and a rule to
// the right edge of the cell, where the pupil rewrites it in column form; the products only in
// the frame's answer section.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

// "×print横書". Prints the requested number of sheets on ctx.canvas in the worksheet frame,
// with the multiplication/division geometry (which may exchange rows and columns on a landscape
// page) and the lines per problem the category set.
void PrintMultiplyHorizontalSheet(DrillContext& ctx);

}  // namespace dotdrill
