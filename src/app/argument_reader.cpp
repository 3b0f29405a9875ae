#include "app/argument_reader.h"

#include <getopt.h>

#include <cstddef>
#include <utility>

namespace dotdrill {
namespace {

constexpr int kHelp = -1;

// The option an argument spells out in full with one dash or two (`-seed`, `--seed=5`): kHelp,
// the index of a declared option, or nothing.
std::optional<int> SpelledOption(std::string_view argument, const std::vector<OptionName>& options) {
  const std::size_t dashes = argument.starts_with("--") ? 2 : 1;
  const std::string_view name = argument.substr(dashes, argument.find('=', dashes) - dashes);
  if (name == "h" || name == "help") return kHelp;
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

GivenOptions ReadArguments(std::string_view command, const std::vector<OptionName>& options,
                           const std::vector<std::string>& args) {
  // getopt_long_only reads "-name" as it reads "--name"; the help's two names come first, then the
  // declared options, told apart by their codes (from 256 on, clear of getopt's own 1 and '?').
  constexpr int kFirstCode = 256;
  std::vector<std::string> names{"h", "help"};
  for (const OptionName& o : options) names.emplace_back(o.name);
  std::vector<::option> table;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool takes_value = i >= 2 && options[i - 2].takes_value;
    table.push_back({names[i].c_str(), takes_value ? required_argument : no_argument, nullptr,
                     kFirstCode + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  // getopt wants writable words after the program's name.
  std::vector<std::string> words{"dotdrill"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  GivenOptions given;
  given.values.resize(options.size());
  std::optional<std::string> unknown, missing, other;
  std::optional<std::pair<int, std::string>> switch_value;  // the first declared switch given one
  const std::string see = " (see dotdrill " + std::string(command) + " --help)";

  // getopt keeps its place in the C library's variables; optind = 0 starts a fresh reading. A
  // leading '-' hands over the other arguments in their place (code 1) instead of moving them to
  // the end, and no one-letter options are declared, so "-hx" is an option of its own name.
  opterr = 0;
  optind = 0;
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long_only(argc, argv.data(), "-", table.data(), nullptr);
    if (code == -1) break;
    if (code == 1) {
      if (!other) other = optarg;
      continue;
    }
    const std::string_view argument = words[static_cast<std::size_t>(at)];
    // getopt also takes a unique abbreviation ("--cat" for --category), which these commands do
    // not: such an argument is unknown, and one it took as its value is read again on its own.
    const std::optional<int> spelled = SpelledOption(argument, options);
    if (!spelled) {
      if (!unknown) unknown = std::string(argument.substr(0, argument.find('=')));
      optind = at + 1;
      continue;
    }
    if (*spelled == kHelp) {  // even as "--help=x"
      given.help = true;
      continue;
    }
    const auto index = static_cast<std::size_t>(*spelled);
    if (code == '?') {  // a value missing at the end, or one given to a switch
      if (options[index].takes_value)
        missing = "--" + std::string(options[index].name) + " needs a value";
      else if (!switch_value || switch_value->first > *spelled)
        switch_value.emplace(*spelled, "--" + std::string(options[index].name) + " takes no value: '" +
                                           std::string(argument) + "'");
      continue;
    }
    given.values[index].emplace_back(options[index].takes_value ? optarg : "");
  }
  // After `--` every argument is one of the others.
  if (optind < argc && !other) other = words[static_cast<std::size_t>(optind)];

  if (unknown)
    given.error = std::string(command) + ": unknown argument '" + *unknown + "'" + see;
  else if (missing)
    given.error = std::move(missing);
  else if (other)
    given.error = std::string(command) + ": unknown argument '" + *other + "'" + see;
  else if (switch_value)
    given.error = std::move(switch_value->second);
  return given;
}

}  // namespace dotdrill
