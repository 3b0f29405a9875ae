// The addition/subtraction column sheet, run end to end on a recording printer.
#include "sheets/addsub_column_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// 0.5 + 0.3 first, then nineteen more problems of digit_count 2 (1.1 + 0.2 and so on), so that
// every problem of the sheet gets the same glyph size and no reshuffle happens.
std::vector<test::AddSub> WorkedExampleStore() {
  std::vector<test::AddSub> problems = {{50, 30}};
  for (int i = 1; i <= 19; ++i) problems.push_back({100 + 10 * i, 20, i % 2 ? kAdd : kSubtract});
  return problems;
}

using ColumnSheetTest = test::AddSubSheetTest<PrintAddSubColumnSheet>;

TEST_F(ColumnSheetTest, WorkedExample) {
  run_.Fill(WorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(run_.request().lines_per_problem, 3);  // the prelude's three lines a cell

  // cell_x 300 + 300 div 3 for max_digit_count 2; P 281, the glyph capped to 119 x 168, P 238.
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), (std::vector<std::string>{
                                                "digit0 638 900 757 1068",
                                                "point 816 900 855 1068",  // glyph_width div 3
                                                "digit5 895 900 1014 1068",
                                                "digit0 638 1092 757 1260",
                                                "point 816 1092 845 1260",  // glyph_width div 4
                                                "digit3 895 1092 1014 1260",
                                                "plus 400 1092 519 1260",
                                                "pen 7",
                                                "moveto 400 1284",
                                                "lineto 1014 1284",
                                            }));

  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.glyph_height, 130);
  EXPECT_EQ(g.small_glyph_width, 73);
  EXPECT_EQ(g.small_glyph_height, 104);
  EXPECT_EQ(g.answer_pitch, 107);
  // The answers follow the last cell's rule; the first is 0.8, the second 1.1 + 0.2 = 1.3 one
  // cell_width to the right.
  const auto answers = Pictures(test::LinesAfterLast(docs[0], "lineto"));
  ASSERT_GE(answers.size(), 4u);
  EXPECT_EQ(answers[0], "digit0 514 5889 587 5993");
  EXPECT_EQ(answers[1], "point 621 5889 645 5993");
  EXPECT_EQ(answers[2], "digit8 656 5889 729 5993");
  EXPECT_EQ(answers[3], "digit1 1264 5889 1337 5993");
}

// Each row's strokes are those of the first cell.
using DigitRuleCase = test::FirstCellCase<test::AddSub>;

class ColumnDigitRuleTest : public ColumnSheetTest, public ::testing::WithParamInterface<DigitRuleCase> {};

// Each store holds the one problem, so max_digit_count is its digit_count and cell_x is 300 for all
// but digit_count 2.
TEST_P(ColumnDigitRuleTest, DrawsBothRowsOnSharedColumns) {
  run_.Fill({GetParam().problem});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColumnDigitRuleTest,
    ::testing::Values(
        // 3.25 + 4: the 4 alone in the units column; the rule ends at the 5 of the first row.
        DigitRuleCase{"whole_second_operand",
                      {325, 400},
                      {"digit3 504 900 623 1068", "point 657 900 696 1068", "digit2 725 900 844 1068",
                       "digit5 929 900 1048 1068", "digit4 504 1092 623 1260", "plus 300 1092 419 1260", "pen 7",
                       "moveto 300 1284", "lineto 1048 1284"}},
        // 1.05 - 0.05: both rows show the tenths 0.
        DigitRuleCase{"tenths_zero",
                      {105, 5, kSubtract},
                      {"digit1 504 900 623 1068", "point 657 900 696 1068", "digit0 725 900 844 1068",
                       "digit5 929 900 1048 1068", "digit0 504 1092 623 1260", "point 657 1092 686 1260",
                       "digit0 725 1092 844 1260", "digit5 929 1092 1048 1260", "minus 300 1092 419 1260", "pen 7",
                       "moveto 300 1284", "lineto 1048 1284"}},
        // 12.5 + 3.75: the tens place of 3.75 stays blank; the rule ends under its 5.
        DigitRuleCase{"two_integer_places",
                      {1250, 375},
                      {"digit1 460 900 579 1068", "digit2 620 900 739 1068", "point 780 900 819 1068",
                       "digit5 833 900 952 1068", "digit3 620 1092 739 1260", "point 780 1092 809 1260",
                       "digit7 833 1092 952 1260", "digit5 993 1092 1112 1260", "plus 300 1092 419 1260", "pen 7",
                       "moveto 300 1284", "lineto 1112 1284"}},
        // 105.5 + 5.5: the tens 0 of 105.5 is drawn; 5.5 shows neither hundreds nor tens.
        DigitRuleCase{"three_integer_places",
                      {10550, 550},
                      {"digit1 460 900 579 1068", "digit0 620 900 739 1068", "digit5 780 900 899 1068",
                       "point 940 900 979 1068", "digit5 993 900 1112 1068", "digit5 780 1092 899 1260",
                       "point 940 1092 969 1260", "digit5 993 1092 1112 1260", "plus 300 1092 419 1260", "pen 7",
                       "moveto 300 1284", "lineto 1112 1284"}},
        // 1234.56 + 1.5: digit_count 6 narrows the geometry's glyph (line_height 187); all four
        // integer places are drawn.
        DigitRuleCase{"four_integer_places",
                      {123456, 150},
                      {"digit1 412 900 524 1057", "digit2 524 900 636 1057", "digit3 636 900 748 1057",
                       "digit4 748 900 860 1057", "point 860 900 897 1057", "digit5 897 900 1009 1057",
                       "digit6 1009 900 1121 1057", "digit1 748 1087 860 1244", "point 860 1087 888 1244",
                       "digit5 897 1087 1009 1244", "plus 300 1087 412 1244", "pen 6", "moveto 300 1274",
                       "lineto 1121 1274"}},
        // 1000 + 0.5: the zeros of the hundreds, tens and units are all drawn.
        DigitRuleCase{"thousand",
                      {100000, 50},
                      {"digit1 432 900 551 1068", "digit0 564 900 683 1068", "digit0 696 900 815 1068",
                       "digit0 828 900 947 1068", "digit0 828 1092 947 1260", "point 960 1092 989 1260",
                       "digit5 1004 1092 1123 1260", "plus 300 1092 419 1260", "pen 7", "moveto 300 1284",
                       "lineto 1123 1284"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnSheetTest, FourIntegerPlacesReachTheAnswers) {
  run_.Fill({{123456, 150}});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // 1236.06: the thousands one pitch left of the answer column, every digit present.
  std::vector<std::string> pictures;
  for (const std::string& p : Pictures(test::LinesAfterLast(docs[0], "lineto")))
    pictures.push_back(p.substr(0, p.find(' ')));
  pictures.resize(std::min<std::size_t>(pictures.size(), 7));
  EXPECT_EQ(pictures, (std::vector<std::string>{"digit1", "digit2", "digit3", "digit6", "point", "digit0", "digit6"}));
}

struct ShiftCase {
  const char* name;
  std::int32_t columns;
  test::AddSub problem;
  std::int32_t first_cell_x, second_cell_x;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ColumnShiftTest : public ColumnSheetTest, public ::testing::WithParamInterface<ShiftCase> {};

// The sign stands at cell_x.
TEST_P(ColumnShiftTest, ShiftsCellsForTwoColumnsAndNarrowProblems) {
  const ShiftCase& c = GetParam();
  run_.request().columns = c.columns;
  run_.Fill({c.problem});
  const auto docs = Run();
  auto sign_x = [&](int cell) {
    for (const std::string& p : Pictures(CellLines(docs[0], cell)))
      if (test::StartsWith(p, "plus ")) return test::Numbers(p)[0];
    return -1;
  };
  EXPECT_EQ(sign_x(1), c.first_cell_x);
  EXPECT_EQ(sign_x(2), c.second_cell_x);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColumnShiftTest,
    ::testing::Values(
        // Two columns (col_pitch 2250): left_margin + left_margin div 3, plus another third for
        // digit_count 2.
        ShiftCase{"two_columns_digit_count_2", 2, {50, 30}, 300 + 400 + 100, 2550 + 400 + 100},
        ShiftCase{"two_columns_digit_count_3", 2, {325, 400}, 300 + 400, 2550 + 400},
        ShiftCase{"four_columns_digit_count_2", 4, {50, 30}, 300 + 100, 1425 + 100},
        ShiftCase{"four_columns_digit_count_3", 4, {325, 400}, 300, 1425}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnSheetTest, SecondSheetHeaderUsesTheLastProblemsGlyphWidth) {
  run_.Fill(WorkedExampleStore());
  run_.request().sheets = 2;
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(Pictures(test::HeaderLines(docs[0]))[2], "rparen 4364 300 4417 600");  // geometry: 136
  EXPECT_EQ(Pictures(test::HeaderLines(docs[1]))[2], "rparen 4381 300 4434 600");  // last problem: 119
}

TEST_F(ColumnSheetTest, AnswersOnlyOnTheSeparateSheetGetASensibleSize) {
  run_.request().answers_on_sheet = false;
  run_.request().separate_answer_sheet = true;
  run_.Fill(WorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  // The whole page holds problems (line_height 253, glyph 157 x 221), and the answers are sized
  // from the cell width alone: 107 x 150 at pitch 107, from the top margin.
  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.small_glyph_width, 107);
  EXPECT_EQ(g.small_glyph_height, 150);
  EXPECT_EQ(g.answer_pitch, 107);
  EXPECT_EQ(g.glyph_height, 221);
  const auto answers = Pictures(docs[1]);
  ASSERT_GE(answers.size(), 3u);
  EXPECT_EQ(answers[0], "digit0 514 900 621 1050");
  EXPECT_EQ(answers[1], "point 621 900 656 1050");
  EXPECT_EQ(answers[2], "digit8 656 900 763 1050");
}

TEST(ColumnSheetPrintControl, ColumnFormRoutesToTheColumnSheet) {
  SheetRun run;
  run.Fill(WorkedExampleStore());
  run.request().problems_per_sheet = 10;
  run.request().column_form = true;
  EXPECT_EQ(PrintSheets(run.ctx(), BuiltSheetLayouts()), RunRefusal::None);
  EXPECT_EQ(run.canvas().Documents(), 1);
  // Ten problems in 5 rows of 2, and the column sheet's own three lines a cell.
  EXPECT_EQ(test::ProblemsTaken(run.Lines()).size(), 10u);
  EXPECT_EQ(run.request().lines_per_problem, 3);
  EXPECT_EQ(Pictures(CellLines(Documents(run.Lines())[0], 1))[0].substr(0, 6), "digit0");
}

}  // namespace
}  // namespace dotdrill
