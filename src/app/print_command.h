// The `print` command: one click of a category's count button, with the form, answers and number
// of sheets of the request given as options, printed into a PDF file, PNG pages or a printer of
// the system's print service, and optionally traced. It owns the run's context and devices.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "control/print_control.h"

namespace dotdrill {

// The file written when no output is named, in the current directory.
inline constexpr const char* kDefaultPrintOutput = "dotdrill-sheets.pdf";

// The bounds of the options besides the sheets (kMaxSheets): at most 999 copies of each document on
// a printer, a resolution of 1 to 2400 dots per inch, a page side of 1 to 40000 device pixels, and PNG pages of at most
// 200 million pixels (A4 at 1200 dpi fits, A3 does not), so that no run allocates gigabytes.
inline constexpr std::int64_t kMaxCopies = 999;
inline constexpr std::int64_t kMaxDpi = 2400;
inline constexpr std::int64_t kMaxPageSide = 40000;
inline constexpr std::int64_t kMaxPngPixels = 200'000'000;
// The largest PDF page side PDF readers open: 200 inches (14,400 points).
inline constexpr std::int64_t kMaxPdfPageInches = 200;

// `args` excludes the command name; `layouts` are the sheet layouts the print control calls
// (the command line passes BuiltSheetLayouts()). Returns the exit status: kExitOk when every
// document was printed; otherwise one line on `err`, no output file left behind, and kExitUsage
// for a request that is wrong or refused or kExitFailure for an output or printer that failed.
int Print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const SheetLayoutTable& layouts);

}  // namespace dotdrill
