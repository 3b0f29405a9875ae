/*
 * Dispatches on the first argument: help and version are answered here, and other words are looked
 * up in a table of commands. The command found gets the remaining arguments and its exit status is
 * returned unchanged. The main help is built from the same table, so an entry added there is both
 * listed and runnable.
 */
#include "app/command_line.h"

#include <ostream>
#include <string_view>

#include "app/error_line.h"
#include "app/generate_command.h"
#include "app/list_command.h"
#include "app/print_command.h"

namespace dotdrill {
namespace {

struct Command {
  std::string_view name;
  std::string_view summary;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Supplies Print's fourth argument, so that the table can hold plain function pointers of one
// signature.
int PrintBuiltSheets(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Print(args, out, err, BuiltSheetLayouts());
}

constexpr Command kCommands[] = {
    {"list", "every category: number, row, what its picture shows, counts per sheet", List},
    {"generate", "fill the problem store for one category and print the store as text", Generate},
    {"print", "print worksheets of one category into a PDF file, PNG pages or a printer", PrintBuiltSheets},
};

std::string MainHelp() {
  std::string text =
      "usage: dotdrill [COMMAND] [OPTIONS]\n"
      "\n"
      "Prints worksheets of decimal arithmetic drills. Without a command, opens the window.\n"
      "\n"
      "commands:\n";
  for (const Command& c : kCommands) {
    // Pads names to 12 columns: `list` gets 8 spaces. A name must not exceed 12 characters, or the
    // unsigned count wraps.
    text += "  " + std::string(c.name) + std::string(12 - c.name.size(), ' ') + std::string(c.summary) + "\n";
  }
  return text + "\nRun `dotdrill COMMAND --help` for a command's options.\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The empty case is tested first, as the later tests and the copy of the rest need args[0].
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << MainHelp();
    return kExitOk;
  }
  if (args[0] == "--version") {
    out << "dotdrill " DOTDRILL_VERSION "\n";
    return kExitOk;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const Command& c : kCommands)
    if (args[0] == c.name) return c.run(rest, out, err);
  return Usage(err, "unknown command '" + args[0] + "' (see dotdrill --help)");
}

}  // namespace dotdrill
