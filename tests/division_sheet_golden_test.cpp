// Whole-run traces of the three division sheets, compared with the files in tests/golden/: the
// worked examples' runs (the first sheet's header with its sentence, every cell, the answers) and
// runs with remainders, two sheets each so that the second header and the store's wrap show.
// After an intended change, refresh them with make rebaseline
// and review the difference in version control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "division_store.h"
#include "golden_trace.h"
#include "sheets/divide_collection_sheet.h"
#include "sheets/divide_column_sheet.h"
#include "sheets/divide_horizontal_sheet.h"

namespace dotdrill {
namespace {

using test::Divide;

// The worked examples' problem first, then every shape of categories 45 to 47 and 50; eight, so
// the second sheet of six wraps to a fresh shuffle.
const std::vector<Divide> kExactStore = {test::kWorked,        test::kFourDecimals, test::kPointTwo,
                                         test::kHundredsDividend, test::kRounded,  test::kWholeDivisor,
                                         test::kFourDecimals,  test::kPointTwo};
// Quotients with remainders, a remainder of 0 among them.
const std::vector<Divide> kRemainderStore = {test::kRemainder, test::kRemainderThousandths, test::kRemainderZero,
                                             test::kRemainder, test::kRemainderThousandths, test::kRemainderZero,
                                             test::kRemainder, test::kRemainderThousandths};

struct GoldenCase {
  const char* name;
  void (*print)(DrillContext&);
  std::int32_t rows, columns, problems_per_sheet;
  const std::vector<Divide>* store;
  DivisionMode division_mode;
  RemainderMode remainder_mode;
  bool answers_on_sheet, separate_answer_sheet;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class DivisionSheetGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DivisionSheetGoldenTest, WholeRunMatchesTheGoldenTrace) {
  const GoldenCase& c = GetParam();
  test::SheetRun run;
  test::FillDivisions(run, *c.store, c.division_mode, c.remainder_mode);
  RequestState& r = run.request();
  r.rows = c.rows;
  r.columns = c.columns;
  r.problems_per_sheet = c.problems_per_sheet;
  r.sheets = 2;
  r.answers_on_sheet = c.answers_on_sheet;
  r.separate_answer_sheet = c.separate_answer_sheet;
  c.print(run.ctx());
  EXPECT_EQ(r.remainder_mode, RemainderMode::Hidden);
  test::ExpectGoldenTrace(run.canvas(), std::string("divide_") + c.name + ".trace");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DivisionSheetGoldenTest,
    ::testing::Values(
        GoldenCase{"column_worked", PrintDivideColumnSheet, 3, 2, 6, &kExactStore, DivisionMode::UntilEven, RemainderMode::Hidden, false, false},
        GoldenCase{"column_remainders", PrintDivideColumnSheet, 3, 2, 6, &kRemainderStore, DivisionMode::WholeWithRemainder, RemainderMode::Shown, true, false},
        GoldenCase{"horizontal_worked", PrintDivideHorizontalSheet, 3, 2, 6, &kExactStore, DivisionMode::UntilEven, RemainderMode::Hidden, false, false},
        GoldenCase{"horizontal_rounded", PrintDivideHorizontalSheet, 3, 3, 9, &kExactStore, DivisionMode::RoundedToTenths, RemainderMode::Hidden, true, true},
        GoldenCase{"collection_worked", PrintDivideCollectionSheet, 6, 1, 6, &kExactStore, DivisionMode::UntilEven, RemainderMode::Hidden, true, false},
        GoldenCase{"collection_remainders", PrintDivideCollectionSheet, 10, 2, 20, &kRemainderStore, DivisionMode::TenthsWithRemainder, RemainderMode::Shown, false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
