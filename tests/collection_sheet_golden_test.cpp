// Whole-run traces of the problem-collection sheet, compared with the files in tests/golden/.
// They catch any change of a coordinate, a drawing order or a document boundary anywhere on a
// sheet. After an intended change, refresh them with
//   make rebaseline
// and review the difference in version control; never edit the files by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/fill_steps.h"
#include "golden_trace.h"
#include "sheets/collection_sheet.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

// Twelve products of the shapes the answer format distinguishes, led by ten of the line length
// 28 that size the run: 1.2 x 0.35 first, as in the worked example of a 10 x 1 sheet.
void FillProducts(test::SheetRun& run) {
  struct Shape {
    std::int32_t factor1, factor2, horiz_length;
  };
  const Shape shapes[] = {{120, 35, 28},  {250, 4, 28},    {2005, 5000, 28}, {3, 4, 28},    {250, 400, 28},
                          {999, 999, 28}, {105, 260, 28},  {700, 35, 28},    {5, 2, 28},    {9999, 9999, 28},
                          {1234, 5678, 37}, {900, 50, 22}};
  const GeneratorArgs args(run.ctx().store, run.ctx().request);
  BeginFill(args, Family::Multiply, 7);
  for (const Shape& s : shapes) {
    Problem m;
    m.operand1 = s.factor1;
    m.operand2 = s.factor2;
    m.op_code = kMultiply;
    m.answer = s.factor1 * s.factor2;
    m.int_digits = 1;
    m.frac_digits = 2;
    m.digit_count = 3;
    m.horiz_length = s.horiz_length;
    AddRecord(args, m);
  }
  run.ctx().store.cursor = 0;
}

// Forty additions and subtractions: tenths, hundredths, whole terms, sums of 10 and of 1000 or
// more, terms of 1000 or more with zero hundreds, and one long line at the eleventh place.
void FillSums(test::SheetRun& run) {
  const test::AddSub shapes[] = {
      {50, 1200},       {880, 480, kSubtract}, {60, 111},          {960, 400},    {990, 10},
      {400, 120, kSubtract}, {100250, 250, kSubtract}, {100000, 50}, {10505, 5}, {431, 279, kSubtract},
      {12345, 23456},   {75, 25},          {184457, 43861, kSubtract}, {1, 1}, {30000, 2500, kSubtract},
      {610, 390},       {5, 120},          {9999, 9999},       {150, 25},     {1050, 225, kSubtract},
  };
  std::vector<test::AddSub> problems;
  for (int i = 0; i < 40; ++i) problems.push_back(shapes[i % 20]);
  run.Fill(problems);
}

struct GoldenCase {
  const char* name;
  std::int32_t rows, columns;
  bool answers_on_sheet, separate_answer_sheet;
  bool products;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class CollectionSheetGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Two sheets from the store, so that the products reshuffle in the middle of the second sheet.
TEST_P(CollectionSheetGoldenTest, WholeRunMatchesTheGoldenTrace) {
  const GoldenCase& c = GetParam();
  test::SheetRun run;
  RequestState& r = run.request();
  r.rows = c.rows;
  r.columns = c.columns;
  r.answers_on_sheet = c.answers_on_sheet;
  r.separate_answer_sheet = c.separate_answer_sheet;
  r.sheets = 2;
  if (c.products) {
    FillProducts(run);
  } else {
    FillSums(run);
  }
  PrintCollectionSheet(run.ctx());

  test::ExpectGoldenTrace(run.canvas(), std::string("collection_") + c.name + ".trace");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectionSheetGoldenTest,
    ::testing::Values(
        // The worked example's sheet: 10 x 1, answers at the foot of the page.
        GoldenCase{"products_10x1_answers", 10, 1, true, false, true},
        // 30 problems in two columns, answers at the foot and on a separate sheet.
        GoldenCase{"sums_15x2_both_answers", 15, 2, true, true, false},
        // 6 problems, answers only on the separate sheet.
        GoldenCase{"sums_6x1_answer_sheet", 6, 1, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
