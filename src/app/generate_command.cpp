/*
 * Generates the problems of one category and prints the resulting store as text. ReadCommand fills
 * a GenerateOptions through the declaration, whose entries point at its members. The options then
 * set up a random source and a new DrillContext, the category's generator works on that context,
 * and its store and request are read back into one string that is written at the end.
 */
#include "app/generate_command.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/command_args.h"
#include "app/command_line.h"
#include "control/category_table.h"
#include "context/drill_context.h"

namespace dotdrill {
namespace {

// A null category means that none was given; Generate checks for it after the arguments are read.
struct GenerateOptions {
  const Category* category = nullptr;
  RequestState request;  // the division limits
  std::optional<std::uint64_t> seed;
};

// The declaration is built on the first call and lives on, so the returned reference stays valid.
const CommandDeclaration<GenerateOptions>& GenerateDeclaration() {
  using O = GenerateOptions;
  static const CommandDeclaration<O> command{
      "generate", "--category N [--limit L]... [--seed S]",
      "Runs the generator of category N on a fresh state, as a click on its picture, and writes\n"
      "the store: count, index, stock, family, lines, divmode, remainder, then one line\n"
      "`record i operand1 operand2 op_code answer int_digits frac_digits digit_count extra horiz_length`\n"
      "for each stored problem, in store order.\n",
      {{"",
        {
            CategoryOption(&O::category),
            LimitOption(&O::request),
            SeedOption(&O::seed),
        }}},
      {}};
  return command;
}

}  // namespace

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  GenerateOptions o;
  // A status means that the help was written or an argument refused, and the command ends with it.
  if (const auto status = ReadCommand(GenerateDeclaration(), args, o, out, err)) return *status;
  if (!o.category) return Usage(err, "generate needs --category N (see dotdrill list)");

  // Declared before the context that is built on it, so it is destroyed after it.
  auto random = o.seed ? std::make_unique<RandomSource>(*o.seed) : std::make_unique<RandomSource>();
  auto ctx = std::make_unique<DrillContext>(*random);
  // The limits go in before the generator runs, as the context is all it is given.
  ctx->request = o.request;
  o.category->Generate(*ctx);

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
  // These come from the context's request after the generator ran, not from the options.
  line("family", FamilyNumber(r.family));
  line("lines", r.lines_per_problem);
  line("divmode", DivisionModeNumber(r.division_mode));
  line("remainder", RemainderModeNumber(r.remainder_mode));
  // Problems are read from element 1 up to and including `count`: a count of 3 prints elements 1,
  // 2 and 3.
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

}  // namespace dotdrill
