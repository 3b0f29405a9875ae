// How a command of the command line declares its options, and how its arguments are read from
// those declarations: the parsing (QCommandLineParser), the usage errors and the `--help` text
// all come from the one list of options a command declares. Also the options several commands
// share (--category, --seed, --limit), so that a bad value is worded the same in every command,
// and the one-line error with its exit status.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "context/request_state.h"

namespace dotdrill {

struct Category;

// What the help shows of an option: `--name VALUE` and its help, whose lines after the first are
// indented under the first. An empty value name makes a switch, which takes no value.
struct OptionText {
  std::string_view name;  // without the dashes
  std::string_view value_name;
  std::string_view help;
};

// One option of a command whose options are read into an `Options`: what it shows in the help,
// and what each value given does to the options. `take` returns the usage error of a bad value;
// a switch that was given is taken once, with an empty value.
template <typename Options>
struct Option : OptionText {
  std::function<std::optional<std::string>(Options&, const std::string&)> take;
};

// Options shown together in the help, under a heading (none for the first group).
template <typename Options>
struct OptionGroup {
  std::string_view heading;
  std::vector<Option<Options>> options;
};

// A command as the command line knows it: `dotdrill NAME SYNOPSIS`, what it does, its options and
// notes shown after them.
template <typename Options>
struct CommandDeclaration {
  std::string_view name;
  std::string_view synopsis;
  std::string_view about;
  std::vector<OptionGroup<Options>> groups;
  std::string_view notes;
};

// --- Reading the arguments (not templated; the templates below call these) ---

struct OptionName {
  std::string_view name;
  bool takes_value;
};

// What the arguments gave each declared option (in the order of the declarations), in the order
// given: the values of an option that takes one, one empty string for a switch that was given.
struct GivenOptions {
  bool help = false;
  std::vector<std::vector<std::string>> values;
  std::optional<std::string> error;  // the usage error: an unknown option, a missing value, ...
};

// Reads `args` (after the command's name) against the declared options. A value is the next
// argument whatever it begins with (`--output -h` names the file `-h`), or follows `=`; `--`
// ends the options, and a command takes no other arguments; `-h` and `--help` ask for help.
GivenOptions ReadArguments(std::string_view command, const std::vector<OptionName>& options,
                           const std::vector<std::string>& args);

// The help of a command from its declarations.
struct HelpGroup {
  std::string_view heading;
  std::vector<OptionText> options;
};
std::string HelpText(std::string_view command, std::string_view synopsis, std::string_view about,
                     const std::vector<HelpGroup>& groups, std::string_view notes);

template <typename Options>
std::string HelpText(const CommandDeclaration<Options>& command) {
  std::vector<HelpGroup> groups;
  for (const auto& group : command.groups) {
    HelpGroup& shown = groups.emplace_back(HelpGroup{group.heading, {}});
    for (const auto& option : group.options) shown.options.push_back(option);
  }
  return HelpText(command.name, command.synopsis, command.about, groups, command.notes);
}

// Reads `args` into `options` by `command`: writes the help on `out` and returns kExitOk when it is
// asked for, writes the usage error on `err` and returns kExitUsage for a bad argument, and
// returns nothing when the command is to run. Values are taken option by option in the order of
// the declarations, each option's values in the order given (a later one wins).
template <typename Options>
std::optional<int> ReadCommand(const CommandDeclaration<Options>& command, const std::vector<std::string>& args,
                               Options& options, std::ostream& out, std::ostream& err);

// --- The options' kinds ---

namespace option_detail {
template <typename T>
struct Held {
  using type = T;
};
template <typename T>
struct Held<std::optional<T>> {
  using type = T;
};
}  // namespace option_detail

// The whole text as a decimal integer from `low` to `high`, or nothing.
std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high);
// The message for a value outside its range, naming the range:
// "--dpi needs an integer from 1 to 2400, not '0'".
std::string RangeMessage(std::string_view option, std::int64_t low, std::int64_t high, std::string_view text);
// "--form is column, horizontal or collection, not 'diagonal'".
std::string ChoiceMessage(std::string_view option, const std::vector<std::string_view>& names, std::string_view text);

// A switch that sets `member`.
template <typename Options>
Option<Options> Switch(std::string_view name, std::string_view help, bool Options::*member) {
  return {{name, {}, help}, [member](Options& o, const std::string&) -> std::optional<std::string> {
            o.*member = true;
            return std::nullopt;
          }};
}

// An integer from `low` to `high` into `member` (an integer or an optional one).
template <typename Options, typename T>
Option<Options> Integer(std::string_view name, std::string_view value_name, std::int64_t low, std::int64_t high,
                        std::string_view help, T Options::*member) {
  return {{name, value_name, help},
          [name, low, high, member](Options& o, const std::string& text) -> std::optional<std::string> {
            const auto n = ParseInRange(text, low, high);
            if (!n) return RangeMessage("--" + std::string(name), low, high, text);
            o.*member = static_cast<typename option_detail::Held<T>::type>(*n);
            return std::nullopt;
          }};
}

// A non-empty text, such as a path, into `member`.
template <typename Options>
Option<Options> Text(std::string_view name, std::string_view value_name, std::string_view help,
                     std::optional<std::string> Options::*member) {
  return {{name, value_name, help}, [name, member](Options& o, const std::string& text) -> std::optional<std::string> {
            if (text.empty()) return "--" + std::string(name) + " needs a non-empty value";
            o.*member = text;
            return std::nullopt;
          }};
}

// One of the named values into `member`.
template <typename Options, typename T>
Option<Options> Choice(std::string_view name, std::string_view value_name,
                       std::vector<std::pair<std::string_view, T>> choices, std::string_view help, T Options::*member) {
  return {{name, value_name, help},
          [name, choices, member](Options& o, const std::string& text) -> std::optional<std::string> {
            std::vector<std::string_view> names;
            for (const auto& [choice, value] : choices) {
              if (choice == text) {
                o.*member = value;
                return std::nullopt;
              }
              names.push_back(choice);
            }
            return ChoiceMessage("--" + std::string(name), names, text);
          }};
}

// --- The options several commands share ---

// --category N: a category of `dotdrill list`.
std::optional<std::string> TakeCategory(const std::string& text, const Category*& category);
inline constexpr std::string_view kCategoryHelp = "the category picture's number (see `dotdrill list`)";
template <typename Options>
Option<Options> CategoryOption(const Category* Options::*member) {
  return {{"category", "N", kCategoryHelp},
          [member](Options& o, const std::string& text) { return TakeCategory(text, o.*member); }};
}

// --seed S: the seed of the random source.
inline constexpr std::int64_t kMaxSeed = INT64_MAX;
template <typename Options>
Option<Options> SeedOption(std::optional<std::uint64_t> Options::*member) {
  return Integer("seed", "S", 0, kMaxSeed,
                 "seed of the random source (0 to 9223372036854775807), to reproduce a run;\n"
                 "without it the source is seeded from the clock",
                 member);
}

// --limit L, repeatable: a division limit by its name.
std::optional<std::string> TakeLimit(const std::string& text, RequestState& request);
inline constexpr std::string_view kLimitHelp =
    "a division limit, repeatable: divisor-tenths, quotient-tenths,\n"
    "divisor-under-10, quotient-under-10, divisor-whole";
template <typename Options>
Option<Options> LimitOption(RequestState Options::*member) {
  return {{"limit", "L", kLimitHelp},
          [member](Options& o, const std::string& text) { return TakeLimit(text, o.*member); }};
}

// --- Messages ---

// `text` with its control characters written out (a newline as \n, a tab as \t, others as
// \xHH), so that a path holding them stays on its line and shows what it holds.
std::string Printable(std::string_view text);

// Writes "dotdrill: <message>" as one line on `err` (control characters written out) and returns
// the usage exit status: the request was wrong or is refused.
int Usage(std::ostream& err, std::string_view message);
// The same line, returning the failure exit status: the output, the printer or the
// environment failed.
int Failure(std::ostream& err, std::string_view message);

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
