/*
 * Maps each SheetLayoutId to the function that prints that sheet, in one table built on the first
 * call and shared by reference afterwards.
 */
#include "sheets/sheet_layouts.h"
#include "sheets/addsub_column_sheet.h"
#include "sheets/addsub_horizontal_sheet.h"
#include "sheets/multiply_column_sheet.h"
#include "sheets/multiply_horizontal_sheet.h"
#include "sheets/collection_sheet.h"
#include "sheets/divide_collection_sheet.h"
#include "sheets/divide_column_sheet.h"
#include "sheets/divide_horizontal_sheet.h"

namespace dotdrill {

const SheetLayoutTable& BuiltSheetLayouts() {
  static const SheetLayoutTable table = [] {
    SheetLayoutTable t;
    // Rows are set by enumerator, so the order of these lines does not matter, but a row left out
    // would hold an empty std::function, which throws std::bad_function_call when called.
    t[static_cast<int>(SheetLayoutId::AddSubColumn)] = PrintAddSubColumnSheet;
    t[static_cast<int>(SheetLayoutId::AddSubHorizontal)] = PrintAddSubHorizontalSheet;
    t[static_cast<int>(SheetLayoutId::MultiplyColumn)] = PrintMultiplyColumnSheet;
    t[static_cast<int>(SheetLayoutId::MultiplyHorizontal)] = PrintMultiplyHorizontalSheet;
    t[static_cast<int>(SheetLayoutId::Collection)] = PrintCollectionSheet;
    t[static_cast<int>(SheetLayoutId::DivideColumn)] = PrintDivideColumnSheet;
    t[static_cast<int>(SheetLayoutId::DivideHorizontal)] = PrintDivideHorizontalSheet;
    t[static_cast<int>(SheetLayoutId::DivideCollection)] = PrintDivideCollectionSheet;
    return t;
  }();
  return table;
}

}  // namespace dotdrill
