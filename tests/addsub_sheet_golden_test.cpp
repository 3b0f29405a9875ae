// Whole-run traces of the addition/subtraction sheets, compared with the files in tests/golden/.
// They catch any change of a coordinate, a drawing order or a document boundary anywhere on a
// sheet. After an intended change, refresh them with
//   make rebaseline
// and review the difference in version control; never edit the files by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_trace.h"
#include "sheets/addsub_column_sheet.h"
#include "sheets/addsub_horizontal_sheet.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

struct GoldenCase {
  const char* name;
  void (*print)(DrillContext&);
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Thirty problems of every shape the two sheets distinguish: whole operands, tenths,
// hundredths, one to four integer places, additions and subtractions.
std::vector<test::AddSub> MixedStore() {
  const test::AddSub shapes[] = {
      {50, 30},      {325, 400},   {105, 5, kSubtract}, {1250, 375},  {10550, 550},       {123456, 150},
      {100000, 50},  {150, 25},    {1050, 225, kSubtract}, {5, 120},  {990, 10},          {4400, 1200, kSubtract},
      {75, 25},      {999, 1},     {30000, 2500, kSubtract}, {610, 390}, {1, 1},         {9999, 9999},
  };
  std::vector<test::AddSub> problems;
  for (int i = 0; i < 30; ++i) problems.push_back(shapes[i % (sizeof shapes / sizeof shapes[0])]);
  return problems;
}

class AddSubSheetGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Two sheets of 20 from the store of 30 (so the second reshuffles mid-sheet), answers on the
// sheet.
TEST_P(AddSubSheetGoldenTest, WholeRunMatchesTheGoldenTrace) {
  test::SheetRun run;
  run.request().answers_on_sheet = true;
  run.request().sheets = 2;
  run.Fill(MixedStore());
  GetParam().print(run.ctx());

  test::ExpectGoldenTrace(run.canvas(), std::string("addsub_") + GetParam().name + "_sheet.trace");
}

INSTANTIATE_TEST_SUITE_P(Table, AddSubSheetGoldenTest,
                         ::testing::Values(GoldenCase{"column", PrintAddSubColumnSheet}, GoldenCase{"horizontal", PrintAddSubHorizontalSheet}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
