#include "control/print_control.h"

namespace dotdrill {

const SheetPrinterTable& BuiltSheetPrinters() {
  static const SheetPrinterTable table = [] {
    SheetPrinterTable t;
    return t;
  }();
  return table;
}

}  // namespace dotdrill
