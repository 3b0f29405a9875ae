/*
 * Ties each sheet printer id to the function that prints that sheet, in one table that callers get
 * by reference and index by the id's integer value.
 */
#include "printers/sheet_printers.h"
#include "printers/addsub_column_sheet.h"
#include "printers/addsub_horizontal_sheet.h"
#include "printers/multiply_column_sheet.h"
#include "printers/multiply_horizontal_sheet.h"
#include "printers/collection_sheet.h"
#include "printers/divide_collection_sheet.h"
#include "printers/divide_column_sheet.h"
#include "printers/divide_horizontal_sheet.h"

namespace dotdrill {

const SheetPrinterTable& BuiltSheetPrinters() {
  // Filled once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const SheetPrinterTable table = [] {
    SheetPrinterTable t;
    // The id picks the slot, so the order of these assignments does not matter.
    t[static_cast<int>(SheetPrinterId::AddSubColumn)] = PrintAddSubColumnSheet;
    t[static_cast<int>(SheetPrinterId::AddSubHorizontal)] = PrintAddSubHorizontalSheet;
    t[static_cast<int>(SheetPrinterId::MultiplyColumn)] = PrintMultiplyColumnSheet;
    t[static_cast<int>(SheetPrinterId::MultiplyHorizontal)] = PrintMultiplyHorizontalSheet;
    t[static_cast<int>(SheetPrinterId::Collection)] = PrintCollectionSheet;
    t[static_cast<int>(SheetPrinterId::DivideColumn)] = PrintDivideColumnSheet;
    t[static_cast<int>(SheetPrinterId::DivideHorizontal)] = PrintDivideHorizontalSheet;
    t[static_cast<int>(SheetPrinterId::DivideCollection)] = PrintDivideCollectionSheet;
    return t;
  }();
  return table;
}

}  // namespace dotdrill
