// The worksheet frame's print run: set-up, one document per sheet (two with the separate
// answer sheet), the cell walk through the store with one answer record per cell, and the red
// answer copy of each sheet.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include "context/drill_context.h"
#include "layout/worksheet_hooks.h"

namespace dotdrill {

// A whole print run of `hooks` on ctx.canvas (which must be set), with trace events to
// ctx.trace when it is set: set-up, the requested number of sheets, end of run. Throws
// std::logic_error before anything is drawn when `hooks` walks ColumnsOuter without an answer
// grid of its own.
void RunWorksheet(DrillContext& ctx, WorksheetHooks& hooks);

}  // namespace dotdrill
