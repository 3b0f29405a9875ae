/*
 * Lays out a command's help in two passes over the groups: the first measures the widest option,
 * the second writes each entry padded to that width, so that the help texts share one column. Line
 * ends inside a help text are followed by the same indent. `about` and `notes` bring their own
 * final line ends.
 */
#include "app/command_help.h"

#include <algorithm>

namespace dotdrill {

std::string HelpText(std::string_view command, std::string_view synopsis, std::string_view about,
                     const std::vector<HelpGroup>& groups, std::string_view notes) {
  std::size_t width = std::string_view("-h, --help").size();
  // `--category N` measures 2 + 8 + 1 + 1 = 12, which makes the indent 2 + 12 + 3 = 17.
  for (const HelpGroup& group : groups)
    for (const OptionText& o : group.options)
      width = std::max(width, 2 + o.name.size() + (o.value_name.empty() ? 0 : 1 + o.value_name.size()));
  const std::string indent(2 + width + 3, ' ');

  std::string text = "usage: dotdrill " + std::string(command);
  if (!synopsis.empty()) text += " " + std::string(synopsis);
  text += "\n\n" + std::string(about);
  auto entry = [&](std::string shown, std::string_view help) {
    // `shown` is never wider than the measured width, so at least three spaces follow and the
    // unsigned count cannot wrap.
    text += "  " + shown + std::string(indent.size() - 2 - shown.size(), ' ');
    for (std::size_t start = 0;;) {
      const std::size_t end = help.find('\n', start);
      text += help.substr(start, end == std::string_view::npos ? end : end - start);
      text += '\n';
      if (end == std::string_view::npos) break;
      text += indent;
      start = end + 1;
    }
  };
  // The help switch closes the first group.
  for (std::size_t g = 0; g < std::max<std::size_t>(groups.size(), 1); ++g) {
    text += '\n';
    // Without groups the loop still runs once, for the help switch alone.
    if (g < groups.size()) {
      if (!groups[g].heading.empty()) text += std::string(groups[g].heading) + "\n";
      for (const OptionText& o : groups[g].options)
        entry("--" + std::string(o.name) + (o.value_name.empty() ? "" : " " + std::string(o.value_name)), o.help);
    }
    if (g == 0) entry("-h, --help", "show this help");
  }
  if (!notes.empty()) text += "\n" + std::string(notes);
  return text;
}

}  // namespace dotdrill
