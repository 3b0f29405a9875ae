// Whole-run traces of the multiplication sheets, compared with the files in tests/golden/.
// They catch any change of a coordinate, a drawing order or a document boundary anywhere on a
// sheet. After an intended change, refresh them with
//   make rebaseline
// and review the difference in version control; never edit the files by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_trace.h"
#include "sheets/multiply_column_sheet.h"
#include "sheets/multiply_horizontal_sheet.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::Multiply;

struct GoldenCase {
  const char* name;
  void (*print)(DrillContext&);
  bool landscape;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Thirteen problems of every shape the two sheets distinguish: whole factors, one and two
// decimal places, trailing zeros, two integer places, products from 0.001 to 8098.2001.
std::vector<Multiply> MixedStore() {
  return {
      {120, 35},                               // 0.42
      {700, 35},                               // 2.45
      {250, 120, test::kTenthsByTenths},       // 3
      {250, 400, test::kTenthsByTenths},       // 10
      {3, 4, test::kHundredthsByHundredths},   // 0.0012
      {5, 2, test::kHundredthsByHundredths},   // 0.001
      {2005, 5000, test::kTwoIntegerPlaces},   // 1002.5
      {8999, 8999, test::kTwoIntegerPlaces},   // 8098.2001
      {1050, 525, test::kTwoIntegerPlaces},    // 55.125
      {10, 10, test::kTenthsByTenths},         // 0.01
      {900, 90, test::kTenthsByTenths},        // 8.1
      {5, 300},                                // 0.15
      {4567, 1230, test::kTwoIntegerPlaces},   // 561.741
  };
}

class MultiplySheetGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Portrait: two sheets of 4 × 3 from the store of 13 (so the second reshuffles mid-sheet), 7 lines
// a problem, answers on the sheet. Landscape: one sheet of 3 × 2 printed as 2 × 3, 6 lines a
// problem, answers on the sheet and on a separate sheet.
TEST_P(MultiplySheetGoldenTest, WholeRunMatchesTheGoldenTrace) {
  const GoldenCase& c = GetParam();
  test::SheetRun run(c.landscape ? 6800 : 4800, c.landscape ? 4800 : 6800);
  RequestState& r = run.request();
  r.rows = c.landscape ? 3 : 4;
  r.columns = c.landscape ? 2 : 3;
  r.lines_per_problem = c.landscape ? 6 : 7;
  r.answers_on_sheet = true;
  r.separate_answer_sheet = c.landscape;
  r.sheets = c.landscape ? 1 : 2;
  run.FillMultiply(MixedStore());
  c.print(run.ctx());
  test::ExpectGoldenTrace(run.canvas(), std::string("multiply_") + c.name + ".trace");
}

INSTANTIATE_TEST_SUITE_P(Table, MultiplySheetGoldenTest,
                         ::testing::Values(GoldenCase{"column_sheet", PrintMultiplyColumnSheet, false},
                                           GoldenCase{"horizontal_sheet", PrintMultiplyHorizontalSheet, false},
                                           GoldenCase{"column_landscape", PrintMultiplyColumnSheet, true},
                                           GoldenCase{"horizontal_landscape", PrintMultiplyHorizontalSheet, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
