// The `--help` text of a command, made from what it declares: the usage line, what the command
// does, its options in groups (each `--name VALUE` with its help, later lines indented under the
// first) and the notes after them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dotdrill {

// What the help shows of an option. An empty value name makes a switch, which takes no value.
struct OptionText {
  std::string_view name;  // without the dashes
  std::string_view value_name;
  std::string_view help;
};

// Options shown together, under a heading (none for the first group, which `-h, --help` closes).
struct HelpGroup {
  std::string_view heading;
  std::vector<OptionText> options;
};

std::string HelpText(std::string_view command, std::string_view synopsis, std::string_view about,
                     const std::vector<HelpGroup>& groups, std::string_view notes);

}  // namespace dotdrill
