// The command line of dotdrill: `list`, `generate` and `print`. Each command checks its
// arguments, writes its result to standard output and answers an error with one line on
// standard error and one of the exit statuses below (the table in README).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dotdrill {

inline constexpr int kExitOk = 0;
// The output, the printer or the environment failed: a file that cannot be written, a job the
// print service refused, no display for the window.
inline constexpr int kExitFailure = 1;
// A usage error or a request the program refuses: an unknown option or bad value, a count
// without a grid, a category with no problem under its limits, a page the sheet cannot be
// laid out on.
inline constexpr int kExitUsage = 2;
// The files were written and put in place, but the report line could not be written to
// standard output (a full disk, a closed standard output).
inline constexpr int kExitPrintedUnreported = 3;

// `args` excludes the program name. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dotdrill
