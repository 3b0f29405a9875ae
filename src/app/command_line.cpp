#include "app/command_line.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/command_args.h"
#include "app/print_command.h"
#include "control/category_table.h"
#include "context/drill_context.h"

namespace dotdrill {
namespace {

constexpr std::string_view kMainHelp =
    "usage: dotdrill [COMMAND] [OPTIONS]\n"
    "\n"
    "Prints worksheets of decimal arithmetic drills. Without a command, opens the window.\n"
    "\n"
    "commands:\n"
    "  list        every category: number, row, what its picture shows, counts per sheet\n"
    "  generate    fill the problem store for one category and print the store as text\n"
    "  print       print worksheets of one category into a PDF file, PNG pages or a printer\n"
    "\n"
    "Run `dotdrill COMMAND --help` for a command's options.\n";

constexpr std::string_view kListHelp =
    "usage: dotdrill list\n"
    "\n"
    "Lists every category, one a line: its number, its row, the counts per sheet its buttons\n"
    "offer (comma-separated), and what its picture shows.\n";

constexpr std::string_view kGenerateHelp =
    "usage: dotdrill generate --category N [--limit L]... [--seed S]\n"
    "\n"
    "Runs the generator of category N on a fresh state, as a click on its picture, and writes\n"
    "the store: count, index, stock, family, lines, divmode, remainder, then one line\n"
    "`record i operand1 operand2 op_code answer int_digits frac_digits digit_count extra horiz_length`\n"
    "for each stored problem, in store order.\n"
    "\n"
    "  --category N   the category picture's number (see `dotdrill list`)\n"
    "  --limit L      a division limit, repeatable: divisor-tenths, quotient-tenths,\n"
    "                 divisor-under-10, quotient-under-10, divisor-whole\n"
    "  --seed S       seed of the random source (0 to 9223372036854775807), to reproduce a run;\n"
    "                 without it the source is seeded from the clock\n";

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (IsHelp(args)) {
    out << kListHelp;
    return kExitOk;
  }
  if (!args.empty()) return Usage(err, "list takes no arguments: '" + args[0] + "'");
  for (const Category& c : Categories()) {
    out << c.number << ' ' << RowName(c.row) << ' ';
    for (std::size_t i = 0; i < c.buttons.size(); ++i) out << (i ? "," : "") << c.buttons[i].count;
    out << ' ' << c.shows;
    out << '\n';
  }
  return kExitOk;
}

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (IsHelp(args)) {
    out << kGenerateHelp;
    return kExitOk;
  }
  std::optional<int> category_number;
  std::optional<std::uint64_t> seed;
  std::vector<std::string> limits;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--category" || a == "--limit" || a == "--seed") {
      if (!has_value) return Usage(err, a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--limit") {
        limits.push_back(v);
        continue;
      }
      if (a == "--category") {
        const auto n = ParseInt(v);
        if (!n || *n < 0) return Usage(err, "--category needs a non-negative integer, not '" + v + "'");
        // A number beyond int would wrap onto some other category's number.
        if (*n > std::numeric_limits<int>::max()) return Usage(err, "there is no category " + v + " (see dotdrill list)");
        category_number = static_cast<int>(*n);
      } else {
        const auto n = ParseInRange(v, 0, kMaxSeed);
        if (!n) return Usage(err, RangeMessage(a, 0, kMaxSeed, v));
        seed = static_cast<std::uint64_t>(*n);
      }
    } else {
      return Usage(err, "generate: unknown argument '" + a + "' (see dotdrill generate --help)");
    }
  }
  if (!category_number) return Usage(err, "generate needs --category N (see dotdrill list)");
  const Category* category = FindCategory(*category_number);
  if (!category) return Usage(err, "there is no category " + std::to_string(*category_number) + " (see dotdrill list)");

  auto random = seed ? std::make_unique<RandomSource>(*seed) : std::make_unique<RandomSource>();
  auto ctx = std::make_unique<DrillContext>(*random);
  for (const auto& limit : limits)
    if (!SetLimit(ctx->request, limit)) return Usage(err, "unknown limit '" + limit + "' (see dotdrill generate --help)");
  category->Generate(*ctx);

  const ProblemStore& s = ctx->store;
  const RequestState& r = ctx->request;
  std::string text;
  text.reserve(64 * static_cast<std::size_t>(s.count) + 128);
  auto line = [&text](std::string_view key, std::int32_t value) {
    text += key;
    text += ' ';
    text += std::to_string(value);
    text += '\n';
  };
  line("count", s.count);
  line("index", s.cursor);
  line("stock", s.stock_index);
  line("family", r.family);
  line("lines", r.lines_per_problem);
  line("divmode", r.division_mode);
  line("remainder", r.remainder_mode);
  for (std::int32_t i = 1; i <= s.count; ++i) {
    text += "record ";
    text += std::to_string(i);
    for (std::int32_t v : s.problems[i].Fields()) {
      text += ' ';
      text += std::to_string(v);
    }
    text += '\n';
  }
  out << text;
  return kExitOk;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kMainHelp;
    return kExitOk;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "list") return List(rest, out, err);
  if (args[0] == "generate") return Generate(rest, out, err);
  if (args[0] == "print") return Print(rest, out, err, BuiltSheetPrinters());
  return Usage(err, "unknown command '" + args[0] + "' (see dotdrill --help)");
}

}  // namespace dotdrill
