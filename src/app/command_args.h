// Reads a command's arguments by its declarations: writes the help when it is asked for, the
// one-line usage error for a bad argument or value, or fills the command's options. What a
// command declares is in option_declarations.h and shared_options.h.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/argument_reader.h"
#include "app/command_line.h"
#include "app/error_line.h"
#include "app/option_declarations.h"
#include "app/shared_options.h"

namespace dotdrill {

// Reads `args` into `options` by `command`: writes the help on `out` and returns kExitOk when it is
// asked for, writes the usage error on `err` and returns kExitUsage for a bad argument, and
// returns nothing when the command is to run. Values are taken option by option in the order of
// the declarations, each option's values in the order given (a later one wins).
template <typename Options>
std::optional<int> ReadCommand(const CommandDeclaration<Options>& command, const std::vector<std::string>& args,
                               Options& options, std::ostream& out, std::ostream& err) {
  std::vector<OptionName> names;
  std::vector<const Option<Options>*> declared;
  for (const auto& group : command.groups) {
    for (const auto& option : group.options) {
      names.push_back({option.name, !option.value_name.empty()});
      declared.push_back(&option);
    }
  }
  const GivenOptions given = ReadArguments(command.name, names, args);
  if (given.help) {
    out << HelpText(command);
    return kExitOk;
  }
  if (given.error) return Usage(err, *given.error);
  for (std::size_t i = 0; i < declared.size(); ++i)
    for (const std::string& value : given.values[i])
      if (auto error = declared[i]->take(options, value)) return Usage(err, *error);
  return std::nullopt;
}

}  // namespace dotdrill
