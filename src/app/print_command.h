// The `print` command: one click of a category's count button, with the form, answers and number
// of sheets of the request given as options, printed into a PDF file, PNG pages or a printer of
// the system's print service, and optionally traced. It owns the run's context and devices.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/print_options.h"
#include "control/print_control.h"

namespace dotdrill {

// `args` excludes the command name; `layouts` are the sheet layouts the print control calls
// (the command line passes BuiltSheetLayouts()). Returns the exit status: kExitOk when every
// document was printed; otherwise one line on `err`, no output file left behind, and kExitUsage
// for a request that is wrong or refused or kExitFailure for an output or printer that failed.
int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const SheetLayoutTable& layouts);

}  // namespace dotdrill
