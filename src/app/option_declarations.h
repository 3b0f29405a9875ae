// How a command declares its options: each option's name, value and help, and what each value
// given does to the command's options; the kinds of option (switch, integer in a range, text,
// choice) with their usage errors, so that a bad value is worded the same way everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_help.h"

namespace dotdrill {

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

// The help of a command from its declarations.
template <typename Options>
std::string HelpText(const CommandDeclaration<Options>& command) {
  std::vector<HelpGroup> groups;
  for (const auto& group : command.groups) {
    HelpGroup& shown = groups.emplace_back(HelpGroup{group.heading, {}});
    for (const auto& option : group.options) shown.options.push_back(option);
  }
  return HelpText(command.name, command.synopsis, command.about, groups, command.notes);
}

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

}  // namespace dotdrill
