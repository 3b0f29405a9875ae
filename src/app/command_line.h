// The command line of dotdrill: `list`, `generate` and `print`. Each command checks its
// arguments, writes its result to standard output and answers a usage error with one line on
// standard error and exit status 2.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dotdrill {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// `args` excludes the program name. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dotdrill
