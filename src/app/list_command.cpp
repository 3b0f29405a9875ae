/*
 * Prints the category table as lines of text, once ReadCommand has found neither a request for
 * help nor a bad argument.
 */
#include "app/list_command.h"

#include <ostream>

#include "app/command_args.h"
#include "app/command_line.h"
#include "control/category_table.h"

namespace dotdrill {
namespace {

// Empty, as the command has no options of its own, but ReadCommand needs a type to fill.
struct ListOptions {};

const CommandDeclaration<ListOptions>& ListDeclaration() {
  static const CommandDeclaration<ListOptions> command{
      "list", "",
      "Lists every category, one a line: its number, its row, the counts per sheet its buttons\n"
      "offer (comma-separated), and what its picture shows.\n",
      {}, {}};
  return command;
}

}  // namespace

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ListOptions options;
  if (const auto status = ReadCommand(ListDeclaration(), args, options, out, err)) return *status;
  for (const Category& c : Categories()) {
    out << c.number << ' ' << RowName(c.row) << ' ';
    // The comma goes before each count except the first, so counts of 10 and 20 print as `10,20`;
    // without buttons the field is empty and two spaces meet.
    for (std::size_t i = 0; i < c.buttons.size(); ++i) out << (i ? "," : "") << c.buttons[i].count;
    out << ' ' << c.shows;
    out << '\n';
  }
  return kExitOk;
}

}  // namespace dotdrill
