// The multiplication column sheet, run end to end on a recording printer.
#include "sheets/multiply_column_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "control/print_control.h"
#include "platform/sheet_check.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::CellLines;
using test::Documents;
using test::Multiply;
using test::Pictures;
using test::SheetRun;
using test::Strokes;

using MultiplyColumnTest = test::MultiplySheetTest<PrintMultiplyColumnSheet>;

TEST_F(MultiplyColumnTest, WorkedExample) {
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // cell_x 300, cell_y 900; glyph 120 x 170, pitch 240; sign column 660, first digit column 900.
  // 1.2 moves one column right so that its 2 stands above the 5.
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), (std::vector<std::string>{
                                                "digit1 1140 900 1260 1070",
                                                "point 1300 900 1340 1070",  // glyph_width div 3
                                                "digit2 1380 900 1500 1070",
                                                "digit0 900 1095 1020 1265",
                                                "point 1060 1095 1090 1265",  // glyph_width div 4
                                                "digit3 1140 1095 1260 1265",
                                                "digit5 1380 1095 1500 1265",
                                                "times 660 1095 780 1265",
                                                "pen 7",
                                                "moveto 660 1290",
                                                "lineto 1500 1290",
                                            }));
}

TEST_F(MultiplyColumnTest, WorkedExampleAnswerShowsTheProductInTheUnitsColumn) {
  run_.request().answers_on_sheet = true;
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // line_height 157 gives glyphs of 97 x 137; the answers 87 x 123, 130 apart, from y 5889.
  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.glyph_height, 137);
  EXPECT_EQ(g.answer_pitch, 130);
  const auto answers = Pictures(test::LinesAfterLast(docs[0], "lineto"));
  ASSERT_GE(answers.size(), 4u);
  EXPECT_EQ(answers[0], "digit0 690 5889 777 6012");
  EXPECT_EQ(answers[1], "point 820 5889 849 6012");
  EXPECT_EQ(answers[2], "digit4 863 5889 950 6012");
  EXPECT_EQ(answers[3], "digit2 993 5889 1080 6012");
}

struct FactorCase {
  const char* name;
  Multiply problem;
  std::vector<std::string> strokes;  // of the first cell
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class MultiplyColumnFactorTest : public MultiplyColumnTest, public ::testing::WithParamInterface<FactorCase> {};

// Every row gets the worked example's glyph 120 x 170 and pitch 240 (the line height caps the
// glyph whatever the digit_count): sign column 660, first digit column 900, cell_y 900.
TEST_P(MultiplyColumnFactorTest, AlignsTheLastDigits) {
  run_.FillMultiply({GetParam().problem});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MultiplyColumnFactorTest,
    ::testing::Values(
        // 7 × 0.35: the 7 moves two columns, above the 5; no point on its line; the rule ends at
        // the 5.
        FactorCase{"whole_first_factor",
                   {700, 35},
                   {"digit7 1380 900 1500 1070", "digit0 900 1095 1020 1265", "point 1060 1095 1090 1265",
                    "digit3 1140 1095 1260 1265", "digit5 1380 1095 1500 1265", "times 660 1095 780 1265", "pen 7",
                    "moveto 660 1290", "lineto 1500 1290"}},
        // 2.50 × 1.2: 2.50 is drawn and aligned as 2.5; the points line up.
        FactorCase{"trailing_zero",
                   {250, 120, test::kTenthsByTenths},
                   {"digit2 900 900 1020 1070", "point 1060 900 1100 1070", "digit5 1140 900 1260 1070",
                    "digit1 900 1095 1020 1265", "point 1060 1095 1090 1265", "digit2 1140 1095 1260 1265",
                    "times 660 1095 780 1265", "pen 7", "moveto 660 1290", "lineto 1260 1290"}},
        // 2.5 × 4: the 4 under the 5.
        FactorCase{"whole_second_factor",
                   {250, 400, test::kTenthsByTenths},
                   {"digit2 900 900 1020 1070", "point 1060 900 1100 1070", "digit5 1140 900 1260 1070",
                    "digit4 1140 1095 1260 1265", "times 660 1095 780 1265", "pen 7", "moveto 660 1290",
                    "lineto 1260 1290"}},
        // 10.5 × 5.25: two integer columns; the tens of 5.25 stays blank, the 0 of 10.5 is drawn.
        FactorCase{"two_integer_places",
                   {1050, 525, test::kTwoIntegerPlaces},
                   {"digit1 1140 900 1260 1070", "digit0 1380 900 1500 1070", "point 1540 900 1580 1070",
                    "digit5 1620 900 1740 1070", "digit5 1140 1095 1260 1265", "point 1300 1095 1330 1265",
                    "digit2 1380 1095 1500 1265", "digit5 1620 1095 1740 1265", "times 660 1095 780 1265", "pen 7",
                    "moveto 660 1290", "lineto 1740 1290"}},
        // 0.05 × 0.02: the tenths 0 of both factors is drawn.
        FactorCase{"tenths_zero",
                   {5, 2, test::kHundredthsByHundredths},
                   {"digit0 900 900 1020 1070", "point 1060 900 1100 1070", "digit0 1140 900 1260 1070",
                    "digit5 1380 900 1500 1070", "digit0 900 1095 1020 1265", "point 1060 1095 1090 1265",
                    "digit0 1140 1095 1260 1265", "digit2 1380 1095 1500 1265", "times 660 1095 780 1265", "pen 7",
                    "moveto 660 1290", "lineto 1500 1290"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign of each cell, as (x, y) of its picture.
std::vector<std::pair<std::int32_t, std::int32_t>> SignPlaces(const std::vector<std::string>& doc, int cells) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (int n = 1; n <= cells; ++n)
    for (const std::string& p : Pictures(CellLines(doc, n)))
      if (test::StartsWith(p, "times ")) out.emplace_back(test::Numbers(p)[0], test::Numbers(p)[1]);
  return out;
}

struct ColumnsCase {
  const char* name;
  std::int32_t columns;
  std::int32_t col_pitch;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

class MultiplyColumnCountTest : public MultiplyColumnTest, public ::testing::WithParamInterface<ColumnsCase> {};

// Unlike the addition sheets, no cell is shifted: the sign stands three glyph widths into a
// cell that starts at (column - 1)*col_pitch + left_margin. (The gap between rows, and so the
// glyph, grows as the columns get fewer.)
TEST_P(MultiplyColumnCountTest, CellsStartAtTheirPitchWithoutShifts) {
  const ColumnsCase& c = GetParam();
  run_.request().columns = c.columns;
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  const auto signs = SignPlaces(docs[0], c.columns);
  ASSERT_EQ(signs.size(), static_cast<std::size_t>(c.columns));
  EXPECT_EQ(run_.layout().col_pitch, c.col_pitch);
  const std::int32_t sign_offset = 3 * run_.layout().glyph_width;
  for (int k = 0; k < c.columns; ++k) EXPECT_EQ(signs[k].first, k * c.col_pitch + 300 + sign_offset) << "column " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Table, MultiplyColumnCountTest,
                         ::testing::Values(ColumnsCase{"one_column", 1, 4500}, ColumnsCase{"two_columns", 2, 2250},
                                           ColumnsCase{"three_columns", 3, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiplyColumnLandscapeTest, SixProblemsArePrintedInTwoRowsOfThree) {
  SheetRun run(6800, 4800);
  run.request().rows = 3;
  run.request().columns = 2;
  run.request().lines_per_problem = 6;
  run.request().answers_on_sheet = true;
  run.FillMultiply(test::MultiplyWorkedExampleStore());
  PrintMultiplyColumnSheet(run.ctx());
  const auto docs = Documents(run.Lines());
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(run.request().rows, 2);
  EXPECT_EQ(run.request().columns, 3);

  const LayoutState& g = run.layout();
  const auto signs = SignPlaces(docs[0], 6);
  ASSERT_EQ(signs.size(), 6u);
  for (int n = 0; n < 6; ++n) {
    const int row = n / 3, col = n % 3;
    EXPECT_EQ(signs[n].first, col * g.col_pitch + g.left_margin + 3 * g.glyph_width) << "cell " << n + 1;
    EXPECT_EQ(signs[n].second, row * g.row_pitch + g.top_margin + g.line_height) << "cell " << n + 1;
  }
  // The answers in the same two rows of three, cell_width apart and one glyph_height down.
  std::vector<std::pair<std::int32_t, std::int32_t>> units;  // the digit in the units column
  for (const std::string& p : Pictures(test::LinesAfterLast(docs[0], "lineto"))) {
    const auto v = test::Numbers(p);
    if ((v[0] - g.left_margin) % g.cell_width == 3 * g.answer_pitch) units.emplace_back(v[0], v[1]);
  }
  ASSERT_EQ(units.size(), 6u);
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(units[n].first, (n % 3) * g.cell_width + g.left_margin + 3 * g.answer_pitch);
    EXPECT_EQ(units[n].second, (n / 3) * g.glyph_height + g.print_height);
  }
}

struct PageCase {
  const char* name;
  std::int32_t width, height;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class MultiplyColumnRightEdgeTest : public ::testing::TestWithParam<PageCase> {};

// Nine problems 25.22 x 43.89 with two integer places, eight lines each, in three columns: at the
// pitch their cells give, the factors of the last column would end past the page's right edge.
// They are drawn narrower so that every picture stays on the page, while the first two columns,
// which have the room, keep the layout they have: the same cell in each, a col_pitch apart.
TEST_P(MultiplyColumnRightEdgeTest, TheLastColumnsFactorsStayOnThePage) {
  SheetRun run(GetParam().width, GetParam().height);
  run.request().rows = 3;
  run.request().columns = 3;
  run.request().lines_per_problem = 8;
  run.FillMultiply(std::vector<Multiply>(9, Multiply{2522, 4389, test::kTwoIntegerPlaces}));
  SheetRecorder checked(run.canvas());
  run.ctx().canvas = &checked;
  PrintMultiplyColumnSheet(run.ctx());
  for (const SheetFault& fault : CheckSheets(checked)) ADD_FAILURE() << DescribeSheetFault(fault);

  const auto docs = Documents(run.Lines());
  ASSERT_EQ(docs.size(), 1u);
  const std::int32_t col_pitch = run.layout().col_pitch;
  auto cell = [&](int n, std::int32_t shift) {
    std::vector<std::vector<std::int32_t>> out;
    for (const std::string& p : Pictures(CellLines(docs[0], n))) {
      std::vector<std::int32_t> v = test::Numbers(p);
      v[0] -= shift;
      v[2] -= shift;
      out.push_back(v);
    }
    return out;
  };
  EXPECT_EQ(cell(2, col_pitch), cell(1, 0));
  std::int32_t right = 0;
  for (const auto& v : cell(3, 0)) right = std::max(right, v[2]);
  EXPECT_LE(right, GetParam().width);
  std::int32_t right_of_first = 0;
  for (const auto& v : cell(1, 0)) right_of_first = std::max(right_of_first, v[2]);
  EXPECT_GT(right_of_first + 2 * col_pitch, GetParam().width) << "the last column had to be narrowed";
}

INSTANTIATE_TEST_SUITE_P(Table, MultiplyColumnRightEdgeTest,
                         ::testing::Values(PageCase{"small_page", 3000, 4200}, PageCase{"a4_at_600_dpi", 4960, 7015}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MultiplyColumnTest, SeparateAnswerSheetsFollowTheirProblems) {
  run_.request().separate_answer_sheet = true;
  run_.request().sheets = 2;
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 4u);
  // The answer documents hold the twelve products only, from top_margin, in pictures that are
  // not empty.
  for (int d : {1, 3}) {
    const auto answers = Pictures(docs[d]);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(test::Numbers(answers[0])[1], 900) << "document " << d + 1;
    for (const std::string& p : answers) {
      const auto v = test::Numbers(p);
      EXPECT_GT(v[2], v[0]) << p;
      EXPECT_GT(v[3], v[1]) << p;
    }
  }
  EXPECT_EQ(test::ProblemsTaken(run_.Lines()).size(), 24u);
}

// Six problems, both forms checked, on a landscape page: the column sheet, then the horizontal
// sheet, each in two rows of three.
TEST(MultiplySheetsPrintControl, BothFormsPrintOneAfterTheOther) {
  SheetRun run(6800, 4800);
  run.request().lines_per_problem = 6;
  run.FillMultiply(test::MultiplyWorkedExampleStore());
  run.request().problems_per_sheet = 6;
  run.request().column_form = true;
  run.request().horizontal_form = true;
  EXPECT_EQ(PrintSheets(run.ctx(), BuiltSheetLayouts()), RunRefusal::None);
  const auto docs = Documents(run.Lines());
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(run.request().rows, 2);
  EXPECT_EQ(run.request().columns, 3);
  auto signs = [](const std::vector<std::string>& cell) {
    int n = 0;
    for (const std::string& p : Pictures(cell)) n += test::StartsWith(p, "times ");
    return n;
  };
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(signs(CellLines(docs[0], n)), 1) << "column sheet, cell " << n;
    EXPECT_EQ(signs(CellLines(docs[1], n)), 2) << "horizontal sheet, cell " << n;  // the line's and the work area's
  }
  EXPECT_EQ(test::ProblemsTaken(run.Lines()).size(), 12u);
}

// The red product stands under the rule: none of its digits left of where the rule starts. One
// that fits under the rule keeps the factors' columns (their pitch); only one with more places
// than that narrows, its last digit still under the factors' last digits.
TEST_F(MultiplyColumnTest, RedProductsStayUnderTheRule) {
  struct Case {
    const char* name;
    Multiply problem;
    bool narrowed;
  };
  const Case cases[] = {
      // Five places where the rule has room for four: narrower, from the rule on.
      {"9.9 x 2.35 = 23.265 narrows", {990, 235}, true},
      {"99.99 x 99.99 = 9998.0001 narrows", {9999, 9999, test::kTwoIntegerPlaces}, true},
      {"1.2 x 0.35 = 0.420 fits", {120, 35}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetRun run;
    run.request().rows = 4;
    run.request().columns = 3;
    run.request().lines_per_problem = 6;
    run.request().red_answers = true;
    run.FillMultiply(std::vector<Multiply>(12, c.problem));
    PrintMultiplyColumnSheet(run.ctx());
    const auto docs = Documents(run.Lines());
    ASSERT_EQ(docs.size(), 2u);
    // Each cell draws its factors and its rule in black, then its product in red.
    int cells = 0;
    std::int32_t rule_start = -1;
    std::vector<std::int32_t> red, black;  // the left edges of the red and the black digits
    bool in_red = false;
    for (const std::string& line : docs[1]) {
      std::istringstream in(line);
      std::string word, picture;
      std::int32_t left = 0;
      in >> word;
      if (word == "color") {
        const bool was_red = in_red;
        in_red = line == "color 220 0 0";
        if (!was_red || in_red) continue;
        ++cells;
        ASSERT_GE(red.size(), 2u) << "cell " << cells;
        std::sort(red.begin(), red.end());
        std::sort(black.begin(), black.end());
        std::int32_t pitch = std::numeric_limits<std::int32_t>::max();  // the factors' columns'
        for (std::size_t i = 1; i < black.size(); ++i) pitch = std::min(pitch, black[i] - black[i - 1]);
        EXPECT_GE(red.front(), rule_start) << "cell " << cells;
        EXPECT_EQ(red.back(), black.back()) << "cell " << cells;
        EXPECT_EQ(red[1] - red[0] < pitch, c.narrowed) << "cell " << cells << ": " << red[1] - red[0] << " at a pitch of " << pitch;
        red.clear();
        black.clear();
        continue;
      }
      if (word == "moveto" && !in_red) in >> rule_start;
      if (word != "draw" || !(in >> picture >> left) || picture.rfind("digit", 0) != 0) continue;
      std::vector<std::int32_t>& digits = in_red ? red : black;
      if (std::find(digits.begin(), digits.end(), left) == digits.end()) digits.push_back(left);
    }
    EXPECT_EQ(cells, 12);
  }
}

}  // namespace
}  // namespace dotdrill
