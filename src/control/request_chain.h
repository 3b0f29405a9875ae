// The two clicks of a category: its picture runs the generator alone; a count button sets the
// problems per sheet, runs the generator and then the print control.
#pragma once

#include <cstdint>

#include "control/category_table.h"
#include "control/print_control.h"

namespace dotdrill {

// Picture click: the generator alone.
void CategoryClick(DrillContext& ctx, const Category& category);

// Count button click: problems_per_sheet := count, the generator, then PrintStore. None when
// the sheet layouts ran (whether the device took their drawing is the canvas's Error());
// NoProblems when the generator stored no problems (a division request's remainder mode is
// cleared, as at the end of a print run); otherwise what the print control said.
RunRefusal CountButtonClick(DrillContext& ctx, const Category& category, std::int32_t count,
                            const SheetLayoutTable& layouts);

// The steps of a count button click after the generator: a store without problems prints
// nothing, any other goes to the print control. A caller that lays out many requests from one
// generated store (a copy of it per request) runs this one for each.
RunRefusal PrintStore(DrillContext& ctx, const SheetLayoutTable& layouts);

}  // namespace dotdrill
