// The multiplication horizontal sheet, run end to end on a recording printer.
#include "sheets/multiply_horizontal_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::CellLines;
using test::Documents;
using test::Multiply;
using test::Pictures;
using test::SheetRun;
using test::Strokes;

// The worked example's problems have horiz_length 28.
using MultiplyHorizontalTest = test::MultiplySheetTest<PrintMultiplyHorizontalSheet>;

TEST_F(MultiplyHorizontalTest, WorkedExample) {
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // cell_x 300, cell_y 900: the large sign 138 x 194, pitch 88, small glyphs 88 x 134.
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), (std::vector<std::string>{
                                                "digit1 802 900 890 1034",
                                                "point 890 900 919 1034",  // small_glyph_width div 3
                                                "digit2 919 900 1007 1034",
                                                "times 1051 900 1139 1034",
                                                "digit0 1183 900 1271 1034",
                                                "point 1271 900 1293 1034",  // small_glyph_width div 4
                                                "digit3 1300 900 1388 1034",
                                                "digit5 1388 900 1476 1034",
                                                "times 664 1290 802 1484",
                                                "pen 8",
                                                "moveto 664 1484",
                                                "lineto 1550 1484",  // the right edge of the cell
                                            }));
}

// The answers are sized from the work area's large sign (194 high), not from the problem line.
TEST_F(MultiplyHorizontalTest, AnswersStartFromTheLargeGlyph) {
  run_.request().answers_on_sheet = true;
  run_.FillMultiply(test::MultiplyWorkedExampleStore());
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  // 6 answer lines of 194 do not fit under 5889: glyph_height 151, answers 85 x 120, 127 apart.
  const LayoutState& g = run_.layout();
  EXPECT_EQ(g.glyph_height, 151);
  EXPECT_EQ(g.answer_pitch, 127);
  const auto answers = Pictures(test::LinesAfterLast(docs[0], "lineto"));
  ASSERT_GE(answers.size(), 4u);
  EXPECT_EQ(answers[0], "digit0 681 5889 766 6009");
  EXPECT_EQ(answers[1], "point 808 5889 836 6009");
  EXPECT_EQ(answers[2], "digit4 850 5889 935 6009");
  EXPECT_EQ(answers[3], "digit2 977 5889 1062 6009");
}

// Each row's strokes are those of the first cell.
using LineCase = test::FirstCellCase<Multiply>;

class MultiplyHorizontalLineTest : public MultiplyHorizontalTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MultiplyHorizontalLineTest, WritesTheFactorsWithoutBlankPlaces) {
  run_.FillMultiply({GetParam().problem});
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Strokes(CellLines(docs[0], 1)), GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MultiplyHorizontalLineTest,
    ::testing::Values(
        // 2.5 × 4: the 4 alone, no point and no gap after it; the rule still reaches the cell's
        // right edge.
        LineCase{"whole_factor",
                 {250, 400},
                 {"digit2 802 900 890 1034", "point 890 900 919 1034", "digit5 919 900 1007 1034",
                  "times 1051 900 1139 1034", "digit4 1183 900 1271 1034", "times 664 1290 802 1484", "pen 8",
                  "moveto 664 1484", "lineto 1550 1484"}},
        // 0.05 × 1.2: the units 0 and the tenths 0 are drawn.
        LineCase{"tenths_zero",
                 {5, 120},
                 {"digit0 802 900 890 1034", "point 890 900 919 1034", "digit0 919 900 1007 1034",
                  "digit5 1007 900 1095 1034", "times 1139 900 1227 1034", "digit1 1271 900 1359 1034",
                  "point 1359 900 1381 1034", "digit2 1388 900 1476 1034", "times 664 1290 802 1484", "pen 8",
                  "moveto 664 1484", "lineto 1550 1484"}},
        // 10.5 × 52.25 (horiz_length 37): pitch 66, and the small glyph as narrow as the pitch
        // but still 134 high.
        LineCase{"two_integer_places",
                 {1050, 5225, test::kTwoIntegerPlaces},
                 {"digit1 780 900 846 1034", "digit0 846 900 912 1034", "point 912 900 934 1034",
                  "digit5 934 900 1000 1034", "times 1033 900 1099 1034", "digit5 1132 900 1198 1034",
                  "digit2 1198 900 1264 1034", "point 1264 900 1280 1034", "digit2 1286 900 1352 1034",
                  "digit5 1352 900 1418 1034", "times 642 1290 780 1484", "pen 8", "moveto 642 1484",
                  "lineto 1550 1484"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The work area's sign of the first cell, as its rectangle's left and top.
std::vector<std::int32_t> WorkAreaSign(const std::vector<std::string>& doc) {
  const auto pictures = Pictures(CellLines(doc, 1));
  std::vector<std::int32_t> last_sign;
  for (const std::string& p : pictures)
    if (test::StartsWith(p, "times ")) last_sign = test::Numbers(p);
  return last_sign;
}

struct WorkAreaCase {
  const char* name;
  std::int32_t page_width, page_height;
  std::int32_t lines;
  std::int32_t rows_after;
  std::vector<std::int32_t> sign;  // of the first cell: left, top, right, bottom
};

void PrintTo(const WorkAreaCase& c, std::ostream* os) { *os << c.name; }

class MultiplyHorizontalWorkAreaTest : public ::testing::TestWithParam<WorkAreaCase> {};

// Six problems asked for as 3 rows of 2. The work area's sign stands two lines below the top of
// the cell on every grid, two rows included, and a free line separates it from the problem line.
TEST_P(MultiplyHorizontalWorkAreaTest, SignStandsTwoLinesDown) {
  const WorkAreaCase& c = GetParam();
  SheetRun run(c.page_width, c.page_height);
  run.request().rows = 3;
  run.request().columns = 2;
  run.request().lines_per_problem = c.lines;
  run.FillMultiply(test::MultiplyWorkedExampleStore());
  PrintMultiplyHorizontalSheet(run.ctx());
  const auto docs = Documents(run.Lines());
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(run.request().rows, c.rows_after);
  EXPECT_EQ(test::ProblemsTaken(run.Lines()).size(), 6u);
  const LayoutState& g = run.layout();
  EXPECT_EQ(WorkAreaSign(docs[0]), c.sign);
  const auto line = Pictures(CellLines(docs[0], 1));
  ASSERT_FALSE(line.empty());
  EXPECT_LE(test::Numbers(line[0])[3] + g.line_height, c.sign[1]);
}

// Landscape: 2 rows of 3 after the exchange, cell_height 1337 from y 1275, the sign 196 x 275
// at x 943. Portrait: 3 rows of 2, cell_height 1566 from y 900, the sign 216 x 303 at x 870.
INSTANTIATE_TEST_SUITE_P(
    Table, MultiplyHorizontalWorkAreaTest,
    ::testing::Values(WorkAreaCase{"landscape_six_lines", 6800, 4800, 6, 2, {943, 1275 + 2 * 222, 1139, 1275 + 444 + 275}},
                      WorkAreaCase{"landscape_eight_lines", 6800, 4800, 8, 2, {943, 1275 + 2 * 167, 1139, 1275 + 334 + 275}},
                      WorkAreaCase{"portrait_six_lines", 4800, 6800, 6, 3, {870, 900 + 2 * 261, 1086, 900 + 522 + 303}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the answers only on the separate sheet the answer glyphs are not fitted to the page; the
// widest products still end before the next answer.
TEST(MultiplyHorizontalAnswersTest, SeparateSheetAnswersDoNotRunIntoEachOther) {
  SheetRun run;
  run.request().rows = 4;
  run.request().columns = 3;
  run.request().lines_per_problem = 8;
  run.request().separate_answer_sheet = true;
  run.FillMultiply(std::vector<Multiply>(12, Multiply{8999, 8999, test::kTwoIntegerPlaces}));  // 8098.2001
  PrintMultiplyHorizontalSheet(run.ctx());
  const auto docs = Documents(run.Lines());
  ASSERT_EQ(docs.size(), 2u);
  const auto answers = Pictures(docs[1]);
  ASSERT_EQ(answers.size(), 12u * 9);  // eight digits and the point each
  const LayoutState& g = run.layout();
  for (std::size_t a = 0; a + 1 < 12; ++a) {
    if (a % 3 == 2) continue;  // the last of its row
    const std::int32_t end = test::Numbers(answers[a * 9 + 8])[2];
    const std::int32_t next = test::Numbers(answers[(a + 1) * 9])[0];
    EXPECT_LE(end + g.answer_pitch / 2, next) << "answer " << a + 1;
  }
}

}  // namespace
}  // namespace dotdrill
