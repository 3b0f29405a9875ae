// What the worksheet frame promises for every sheet layout of the sheet-layout table, checked
// on the recorded trace of whole runs: how often each picture is drawn, one problem per cell,
// one document per sheet (two with the separate answer sheet), the header on every sheet, and
// the answers only where they were asked for. A new printer is covered by adding its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "generators/addition.h"
#include "generators/multiplication.h"
#include "generators/division.h"
#include "sheets/sheet_layouts.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::Documents;
using test::HeaderLines;
using test::ProblemsTaken;
using test::StartsWith;

// A picture (by the start of its trace name, "circled" for all circled numbers) drawn another
// number of times than three.
struct StrokeCount {
  const char* picture;
  int times;
};

struct ContractRow {
  const char* name;
  SheetLayoutId printer;
  Generator fill;  // a category that fills the store and sets the family
  std::int32_t rows, columns;
  std::vector<StrokeCount> strokes;  // outside the header; every header picture is drawn three times
};

void PrintTo(const ContractRow& row, std::ostream* os) { *os << row.name; }

// One row per built printer.
const ContractRow kRows[] = {
    {"AddSubColumn", SheetLayoutId::AddSubColumn, GenerateMixedAdditions, 5, 4, {}},
    {"AddSubHorizontal", SheetLayoutId::AddSubHorizontal, GenerateMixedAdditions, 5, 4, {}},
    {"MultiplyColumn", SheetLayoutId::MultiplyColumn, GenerateMixedTenthsMultiplications, 4, 3, {}},
    {"MultiplyHorizontal", SheetLayoutId::MultiplyHorizontal, GenerateMixedTenthsMultiplications, 4, 3, {}},
    {"Collection", SheetLayoutId::Collection, GenerateMixedAdditions, 15, 2, {{"circled", 4}}},
    // The division sheets draw the bracket, the division sign of the horizontal line and the
    // circled numbers four times and the ellipsis of a remainder once.
    {"DivideColumn",
     SheetLayoutId::DivideColumn,
     GenerateWholeQuotientsWithRemainder,
     3,
     2,
     {{"rparen", 4}, {"ellipsis", 1}}},
    {"DivideHorizontal",
     SheetLayoutId::DivideHorizontal,
     GenerateTenthsQuotientsWithRemainder,
     3,
     3,
     {{"rparen", 4}, {"divide", 4}, {"ellipsis", 1}}},
    {"DivideCollection",
     SheetLayoutId::DivideCollection,
     GenerateWholeQuotientsWithRemainder,
     10,
     2,
     {{"circled", 4}, {"ellipsis", 1}}},
};

// Which answer boxes a run has.
enum class Answers { None, OnSheet, Separate, Both };

constexpr std::int32_t kSheets = 2;

// The documents of a two-sheet run of `row` with the given answer boxes, on the worked examples'
// page with the same seed every time, so that runs differ only by the boxes.
std::vector<std::vector<std::string>> RunRow(const ContractRow& row, Answers answers) {
  test::SheetRun run;
  DrillContext& ctx = run.ctx();
  row.fill(GeneratorArgs(ctx.store, ctx.request));
  RequestState& r = ctx.request;
  r.rows = row.rows;
  r.columns = row.columns;
  r.sheets = kSheets;
  r.answers_on_sheet = answers == Answers::OnSheet || answers == Answers::Both;
  r.separate_answer_sheet = answers == Answers::Separate || answers == Answers::Both;
  const SheetLayout& print = BuiltSheetLayouts()[static_cast<int>(row.printer)];
  if (!print) {
    ADD_FAILURE() << row.name << " is not in the sheet-layout table";
    return {};
  }
  print(ctx);
  EXPECT_EQ(run.canvas().Documents(), static_cast<int>(Documents(run.Lines()).size()));
  return Documents(run.Lines());
}

int DrawLines(const std::vector<std::string>& lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return StartsWith(l, "draw "); }));
}

bool DrawsPicture(const std::vector<std::string>& lines, const std::string& name) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, "draw " + name + " "); });
}

// Checks that every run of identical "draw" lines in `lines` is as long as the row says for its
// picture (three for the header's pictures).
void ExpectStrokes(const ContractRow& row, const std::vector<std::string>& lines, bool header) {
  for (const test::FoldedLine& line : test::FoldDraws(lines)) {
    if (!line.picture) continue;
    std::size_t want = 3;
    if (!header)
      for (const StrokeCount& s : row.strokes)
        if (StartsWith(test::PictureName(line), s.picture)) want = s.times;
    EXPECT_EQ(line.times, want) << (header ? "header: " : "") << line.text;
  }
}

class SheetLayoutContract : public ::testing::TestWithParam<ContractRow> {};

TEST_P(SheetLayoutContract, PicturesAreDrawnAsOftenAsTheRowSays) {
  for (Answers answers : {Answers::OnSheet, Answers::Both}) {
    for (const auto& doc : RunRow(GetParam(), answers)) {
      const std::vector<std::string> header = HeaderLines(doc);
      const bool problems = header.size() < doc.size();
      ExpectStrokes(GetParam(), problems ? header : std::vector<std::string>{}, true);
      ExpectStrokes(GetParam(), {doc.begin() + static_cast<std::ptrdiff_t>(problems ? header.size() : 0), doc.end()}, false);
    }
  }
}

TEST_P(SheetLayoutContract, OneDocumentPerSheetEachWithItsHeaderAndOneProblemPerCell) {
  const ContractRow& row = GetParam();
  const auto docs = RunRow(row, Answers::None);
  ASSERT_EQ(static_cast<int>(docs.size()), kSheets);
  std::int32_t taken = 0;
  for (const auto& doc : docs) {
    const auto header = HeaderLines(doc);
    for (const char* picture : {"name", "lparen", "rparen"}) EXPECT_TRUE(DrawsPicture(header, picture)) << picture;
    const auto problems = ProblemsTaken(doc);
    EXPECT_EQ(static_cast<std::int32_t>(problems.size()), row.rows * row.columns);
    // The cursor runs on across the sheets.
    for (const auto& [index, operand1] : problems) EXPECT_EQ(index, ++taken);
  }
}

TEST_P(SheetLayoutContract, TheSeparateAnswerSheetHoldsTheAnswersAndNothingElse) {
  const auto plain = RunRow(GetParam(), Answers::None);
  const auto separate = RunRow(GetParam(), Answers::Separate);
  ASSERT_EQ(static_cast<int>(separate.size()), 2 * kSheets);
  ASSERT_FALSE(plain.empty());
  // The first problem page is the page without answers; its answers follow on a page of their own.
  EXPECT_EQ(separate[0], plain[0]);
  for (int s = 0; s < kSheets; ++s) {
    const auto& answer_doc = separate[2 * s + 1];
    EXPECT_GT(DrawLines(answer_doc), 0) << "sheet " << s + 1;
    EXPECT_TRUE(ProblemsTaken(answer_doc).empty());
    EXPECT_FALSE(DrawsPicture(answer_doc, "name"));
    EXPECT_FALSE(ProblemsTaken(separate[2 * s]).empty());
  }
}

TEST_P(SheetLayoutContract, AnswersOnTheSheetFollowItsProblemsAndMoveToTheSeparateSheetWithIt) {
  const auto on_sheet = RunRow(GetParam(), Answers::OnSheet);
  const auto both = RunRow(GetParam(), Answers::Both);
  ASSERT_EQ(static_cast<int>(on_sheet.size()), kSheets);
  ASSERT_EQ(static_cast<int>(both.size()), 2 * kSheets);
  // The same geometry: the first sheet's page with its answers is the page without them, then
  // as many pictures as the separate answer page holds.
  const auto& page = on_sheet[0];
  const auto& problems_only = both[0];
  ASSERT_GT(page.size(), problems_only.size());
  EXPECT_TRUE(std::equal(problems_only.begin(), problems_only.end(), page.begin()));
  const std::vector<std::string> answers(page.begin() + static_cast<std::ptrdiff_t>(problems_only.size()), page.end());
  EXPECT_TRUE(ProblemsTaken(answers).empty());
  EXPECT_EQ(DrawLines(answers), DrawLines(both[1]));
}

INSTANTIATE_TEST_SUITE_P(Table, SheetLayoutContract, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SheetLayoutContractTable, EveryBuiltPrinterHasARow) {
  const SheetLayoutTable& built = BuiltSheetLayouts();
  for (int id = 0; id < kSheetLayoutCount; ++id) {
    if (!built[id]) continue;
    const bool covered = std::any_of(std::begin(kRows), std::end(kRows),
                                     [&](const ContractRow& row) { return static_cast<int>(row.printer) == id; });
    EXPECT_TRUE(covered) << "sheet printer " << id << " has no row in kRows";
  }
}

}  // namespace
}  // namespace dotdrill
