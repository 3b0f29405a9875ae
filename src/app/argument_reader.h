// Reads a command's arguments, as the bytes they are, against the names of the options it
// declares: which option was given which values, whether help was asked for, and the first usage
// error. What an option's value means is left to the option's declaration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotdrill {

struct OptionName {
  std::string_view name;  // without the dashes
  bool takes_value;
};

// What the arguments gave each declared option (in the order of the declarations), in the order
// given: the values of an option that takes one, one empty string for a switch that was given.
struct GivenOptions {
  bool help = false;
  std::vector<std::vector<std::string>> values;
  std::optional<std::string> error;  // the usage error: an unknown option, a missing value, ...
};

// Reads `args` (after the command's name) against the declared options. An option is spelled
// with one dash or two and its whole name (`-seed 5`, `--seed 5`); a value is the next argument
// whatever it begins with (`--output -h` names the file `-h`), or follows `=`; `--` ends the
// options, and a command takes no other arguments; `-h` and `--help` ask for help, which wins
// over any error. Of several errors the one reported is, in this order, the first unknown option,
// a value missing at the end, the first other argument, a switch given a value.
GivenOptions ReadArguments(std::string_view command, const std::vector<OptionName>& options,
                           const std::vector<std::string>& args);

}  // namespace dotdrill
