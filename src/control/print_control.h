// The print control "プリントコントロール": turns the problems-per-sheet count into rows and
// columns for the selected form and calls the one sheet layout for the family and form.
#pragma once

#include <cstdint>
#include <optional>

#include "context/drill_context.h"
#include "control/run_refusal.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {

struct Grid {
  std::int32_t rows;
  std::int32_t columns;
};
// The grid of the column and horizontal forms, and of the problem collection, for a family and
// count; nothing when the table has no entry.
std::optional<Grid> FormGrid(Family family, std::int32_t count);
std::optional<Grid> CollectionGrid(Family family, std::int32_t count);


// The sheet layouts whose layout takes its margins and gaps from the page width and has no
// landscape variant (the addition/subtraction column and horizontal sheets): on a page wider
// than high their cells would have no height, so they are not called there.
bool PortraitOnly(SheetLayoutId id);

// "プリントコントロール". Sets rows and columns and calls the sheet layouts of the checked
// forms (column, then horizontal, then collection) from `layouts`, which holds every sheet layout it
// routes to. Calls none of them when one is portrait-only and ctx.canvas's page is wider than
// high. Refuses with NoRoomForWorking when a sheet layout found a cell of its red copy without
// room for the working (the sheets are laid out all the same; the run prints none of them).
RunRefusal PrintSheets(DrillContext& ctx, const SheetLayoutTable& layouts);

}  // namespace dotdrill
