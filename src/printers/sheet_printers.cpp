#include "control/print_control.h"
#include "printers/addsub_column_sheet.h"
#include "printers/addsub_horizontal_sheet.h"

namespace dotdrill {

const SheetPrinterTable& BuiltSheetPrinters() {
  static const SheetPrinterTable table = [] {
    SheetPrinterTable t;
    t[static_cast<int>(SheetPrinterId::Button2Click)] = Button2Click;
    t[static_cast<int>(SheetPrinterId::Button4Click)] = Button4Click;
    return t;
  }();
  return table;
}

}  // namespace dotdrill
