// The print control "プリントコントロール": turns the problems-per-sheet count into rows and
// columns for the selected form and calls the one sheet printer for the family and form.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "control/drill_context.h"

namespace dotdrill {

// The eight sheet printers, by the name of their internal button.
enum class SheetPrinterId {
  Button2Click,   // addition/subtraction, column form
  Button4Click,   // addition/subtraction, horizontal form
  Button13Click,  // multiplication, column form
  Button14Click,  // multiplication, horizontal form
  Button16Click,  // addition, subtraction and multiplication, problem collection
  Button18Click,  // division, column form
  Button19Click,  // division, horizontal form
  Button21Click,  // division, problem collection
};
inline constexpr int kSheetPrinterCount = 8;

using SheetPrinter = std::function<void(DrillContext&)>;
// Indexed by SheetPrinterId; an empty entry is a printer that is not built yet.
using SheetPrinterTable = std::array<SheetPrinter, kSheetPrinterCount>;

// The printers this build has.
const SheetPrinterTable& BuiltSheetPrinters();

struct Grid {
  std::int32_t rows;
  std::int32_t cols;
};
// The grid of the column and horizontal forms, and of the problem collection, for a family and
// count; nothing when the table has no entry.
std::optional<Grid> FormGrid(std::int32_t family, std::int32_t count);
std::optional<Grid> CollectionGrid(std::int32_t family, std::int32_t count);

enum class PrintControlResult {
  Printed,         // every printer it routed to ran
  NoFamily,        // OpFamily is none of 1, 2, 3: nothing happens
  NotBuilt,        // a printer it routed to is not built yet; nothing was printed by it
};

// "プリントコントロール". Sets SpinEdit1 and SpinEdit2 and calls the printers of the checked
// forms (column, then horizontal, then collection) from `printers`.
PrintControlResult Button5Click(DrillContext& ctx, const SheetPrinterTable& printers = BuiltSheetPrinters());

}  // namespace dotdrill
