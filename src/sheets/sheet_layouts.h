// The sheet-layout table: the eight sheet layouts, one per operation family and sheet form,
// indexed by SheetLayoutId. The front ends pass the table to the print control explicitly, so
// a test can put a probe in any row.
#pragma once

#include <array>
#include <functional>

#include "context/drill_context.h"

namespace dotdrill {

// The eight sheet layouts; the comments give the caption of each one's internal button.
enum class SheetLayoutId {
  AddSubColumn,        // "+-print筆算": addition/subtraction, column form
  AddSubHorizontal,    // "+-print横書": addition/subtraction, horizontal form
  MultiplyColumn,      // "×print筆算": multiplication, column form
  MultiplyHorizontal,  // "×print横書": multiplication, horizontal form
  Collection,          // "問題集print": addition, subtraction and multiplication, problem collection
  DivideColumn,        // "÷print筆算": division, column form
  DivideHorizontal,    // "÷print横書": division, horizontal form
  DivideCollection,    // "÷問題集print": division, problem collection
};
inline constexpr int kSheetLayoutCount = 8;

using SheetLayout = std::function<void(DrillContext&)>;
// Indexed by SheetLayoutId; the print control calls the entries it routes to, so every one is set.
using SheetLayoutTable = std::array<SheetLayout, kSheetLayoutCount>;

// The sheet layouts, every one.
const SheetLayoutTable& BuiltSheetLayouts();

}  // namespace dotdrill
