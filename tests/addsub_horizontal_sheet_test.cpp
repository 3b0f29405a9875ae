// The addition/subtraction horizontal sheet, run end to end on a recording printer.
#include "sheets/addsub_horizontal_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/print_control.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::CellLines;
using test::Documents;
using test::Pictures;
using test::SheetRun;
using test::Strokes;

// The work area of the worked example's first cell: the large plus and the rule across the cell.
const std::vector<std::string> kWorkArea = {"plus 300 1284 383 1400", "pen 5", "moveto 300 1400", "lineto 1050 1400"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 5 rows of 4, answers on the sheet, and the 4 lines a cell of every addition category:
// line_height 144, cell_width 750, cell_height 577.
using HorizontalSheetTest = test::AddSubSheetTest<PrintAddSubHorizontalSheet>;

// Each row's strokes are those of the first cell.
using LineCase = test::FirstCellCase<test::AddSub>;

class HorizontalLineTest : public HorizontalSheetTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HorizontalLineTest, WritesTheProblemLineAndTheWorkArea) {
  run_.Fill({GetParam().problem});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), GetParam().strokes);
  EXPECT_EQ(run_.request().lines_per_problem, 4);  // left as the category set it
}

INSTANTIATE_TEST_SUITE_P(
    Table, HorizontalLineTest,
    ::testing::Values(
        // The worked example: horiz_length 22, P 102, small glyphs 83 x 116.
        LineCase{"worked_example",
                 {50, 30},
                 Concat({"digit0 402 900 485 1016", "point 504 900 531 1016", "digit5 538 900 621 1016",
                         "plus 691 900 774 1016", "digit0 844 900 927 1016", "point 946 900 966 1016",
                         "digit3 980 900 1063 1016"},
                        kWorkArea)},
        // 3.25 + 4: no point after the 4, and nothing follows it.
        LineCase{"whole_second_operand",
                 {325, 400},
                 Concat({"digit3 405 900 488 1016", "point 510 900 537 1016", "digit2 545 900 628 1016",
                         "digit5 650 900 733 1016", "plus 807 900 890 1016", "digit4 964 900 1047 1016"},
                        kWorkArea)},
        // 10.5 - 2.25: P 78 narrows the glyphs to 78; the 2 of 2.25 stands P + P div 2 right of
        // the minus sign's left edge.
        LineCase{"tens_and_units_zero",
                 {1050, 225, kSubtract},
                 {"digit1 378 900 456 1016", "digit0 456 900 534 1016", "point 534 900 560 1016",
                  "digit5 560 900 638 1016", "minus 677 900 755 1016", "digit2 794 900 872 1016",
                  "point 872 900 891 1016", "digit2 898 900 976 1016", "digit5 976 900 1054 1016",
                  "minus 300 1284 383 1400", "pen 5", "moveto 300 1400", "lineto 1050 1400"}},
        // 0.05 + 1.2: the tenths 0 of 0.05 is drawn.
        LineCase{"hundredths_only",
                 {5, 120},
                 Concat({"digit0 390 900 473 1016", "point 480 900 507 1016", "digit0 510 900 593 1016",
                         "digit5 600 900 683 1016", "plus 735 900 818 1016", "digit1 870 900 953 1016",
                         "point 960 900 980 1016", "digit2 990 900 1073 1016"},
                        kWorkArea)},
        // 1.50 + 0.25 is written 1.5 + 0.25: the hundredths 0 gets no place, so the plus
        // follows the 5 at P + P div 2.
        LineCase{"trailing_zero_takes_no_place",
                 {150, 25},
                 Concat({"digit1 390 900 473 1016", "point 480 900 507 1016", "digit5 510 900 593 1016",
                         "plus 645 900 728 1016", "digit0 780 900 863 1016", "point 870 900 890 1016",
                         "digit2 900 900 983 1016", "digit5 990 900 1073 1016"},
                        kWorkArea)},
        // 1000 + 0.5: the thousands and every zero below them are written.
        LineCase{"thousand",
                 {100000, 50},
                 Concat({"digit1 381 900 462 1016", "digit0 462 900 543 1016", "digit0 543 900 624 1016",
                         "digit0 624 900 705 1016", "plus 772 900 853 1016", "digit0 893 900 974 1016",
                         "point 974 900 994 1016", "digit5 1001 900 1082 1016"},
                        kWorkArea)}),
    [](const auto& info) { return std::string(info.param.name); });

struct GridCase {
  const char* name;
  std::int32_t rows, columns;
  std::vector<std::string> work_area;  // of the first cell
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class HorizontalGridTest : public HorizontalSheetTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(HorizontalGridTest, PlacesTheWorkAreaForTheGrid) {
  const GridCase& c = GetParam();
  run_.request().rows = c.rows;
  run_.request().columns = c.columns;
  run_.Fill({{50, 30}});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  auto strokes = Strokes(CellLines(docs[0], 1));
  ASSERT_GE(strokes.size(), 4u);
  strokes.erase(strokes.begin(), strokes.end() - 4);
  EXPECT_EQ(strokes, c.work_area);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HorizontalGridTest,
    ::testing::Values(
        GridCase{"five_by_four", 5, 4, kWorkArea},
        // Ten a sheet: shifted right by left_margin, raised by cell_height div 10; the cell is
        // cut to 865 wide, so the sign is 96 x 134.
        GridCase{"five_by_two", 5, 2, {"plus 600 1227 696 1361", "pen 5", "moveto 600 1361", "lineto 1465 1361"}},
        // Two rows: cell_height 2119, raised by a quarter of it.
        GridCase{"two_rows", 2, 4, {"plus 300 1783 383 1899", "pen 5", "moveto 300 1899", "lineto 1050 1899"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorizontalSheetTest, WorkedExampleAnswers) {
  run_.Fill({{50, 30}, {120, 40}});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // Sized from the line's small glyphs (83 x 116): nine tenths give 73 x 104 at pitch 107.
  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.glyph_height, 116);
  EXPECT_EQ(g.glyph_width, 83);
  EXPECT_EQ(g.small_glyph_width, 73);
  EXPECT_EQ(g.small_glyph_height, 104);
  EXPECT_EQ(g.answer_pitch, 107);
  const auto answers = Pictures(test::LinesAfterLast(docs[0], "lineto"));
  ASSERT_GE(answers.size(), 3u);
  EXPECT_EQ(answers[0], "digit0 514 5889 587 5993");
  EXPECT_EQ(answers[1], "point 621 5889 645 5993");
  EXPECT_EQ(answers[2], "digit8 656 5889 729 5993");
}

TEST_F(HorizontalSheetTest, AnswersOnlyOnTheSeparateSheetGetASensibleSize) {
  run_.request().answers_on_sheet = false;
  run_.request().separate_answer_sheet = true;
  run_.Fill({{50, 30}, {120, 40}});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.small_glyph_width, 73);
  EXPECT_EQ(g.small_glyph_height, 104);
  EXPECT_EQ(g.answer_pitch, 107);
  const auto answers = Pictures(docs[1]);
  ASSERT_GE(answers.size(), 3u);
  EXPECT_EQ(answers[0], "digit0 514 900 587 1004");
  EXPECT_EQ(answers[1], "point 621 900 645 1004");
  EXPECT_EQ(answers[2], "digit8 656 900 729 1004");
}

struct HeaderCase {
  const char* name;
  bool answers;
  std::string second_rparen;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HorizontalHeaderTest : public HorizontalSheetTest, public ::testing::WithParamInterface<HeaderCase> {};

// 10.5 - 2.25 narrows the small glyphs to 78 while the large sign stays cell_width div 9 = 83.
TEST_P(HorizontalHeaderTest, SecondSheetHeaderUsesTheGlyphWidthThePreviousSheetLeft) {
  run_.request().answers_on_sheet = GetParam().answers;
  run_.request().sheets = 2;
  run_.Fill({{1050, 225, kSubtract}});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(Pictures(test::HeaderLines(docs[1]))[2], GetParam().second_rparen);
}

INSTANTIATE_TEST_SUITE_P(Table, HorizontalHeaderTest,
                         ::testing::Values(HeaderCase{"after_answers_small_width", true, "rparen 4422 300 4475 600"},
                                           HeaderCase{"without_answers_sign_width", false, "rparen 4417 300 4470 600"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HorizontalSheetPrintControl, HorizontalFormRoutesToTheHorizontalSheet) {
  SheetRun run;
  run.Fill({{50, 30}});
  run.request().problems_per_sheet = 20;
  run.request().column_form = false;
  run.request().horizontal_form = true;
  EXPECT_EQ(PrintSheets(run.ctx(), BuiltSheetLayouts()), RunRefusal::None);
  EXPECT_EQ(run.canvas().Documents(), 1);
  EXPECT_EQ(test::ProblemsTaken(run.Lines()).size(), 20u);
  // The rule across the full cell width is the horizontal sheet's work area.
  const auto cell = Strokes(CellLines(Documents(run.Lines())[0], 1));
  EXPECT_TRUE(test::StartsWith(cell.back(), "lineto 1050 ")) << cell.back();
}

}  // namespace
}  // namespace dotdrill
