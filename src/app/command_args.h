// Small pieces the commands of the command line share: integer parsing, the help switch, the
// division limits by name, and the one-line error with its exit status.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/request_state.h"

namespace dotdrill {

// True when the arguments ask for help (--help or -h anywhere).
bool IsHelp(const std::vector<std::string>& args);

// The whole text as a decimal integer, or nothing.
std::optional<std::int64_t> ParseInt(std::string_view text);

// The whole text as an integer from `low` to `high`, or nothing.
std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high);
// The message for a value outside its range, naming the range:
// "--dpi needs an integer from 1 to 2400, not '0'".
std::string RangeMessage(std::string_view option, std::int64_t low, std::int64_t high, std::string_view text);

// The largest seed of the random source that the command line takes.
inline constexpr std::int64_t kMaxSeed = INT64_MAX;

// Sets one division limit by its command-line name; false when the name is unknown.
bool SetLimit(RequestState& r, std::string_view name);

// `text` with its control characters written out (a newline as \n, a tab as \t, others as
// \xHH), so that a path holding them stays on its line and shows what it holds.
std::string Printable(std::string_view text);

// Writes "dotdrill: <message>" as one line on `err` (control characters written out) and returns
// the usage exit status: the request was wrong or is refused.
int Usage(std::ostream& err, std::string_view message);
// The same line, returning the failure exit status: the output, the printer or the
// environment failed.
int Failure(std::ostream& err, std::string_view message);

}  // namespace dotdrill
