// The addition/subtraction sheet geometry, on a recording printer's page.
#include "layout/addsub_geometry.h"

#include <gtest/gtest.h>

#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::SheetRun;

// A run of the geometry on a store whose widest problem has `digit_count`.
class GeometryTest : public ::testing::Test {
 protected:
  void Geometry(std::int32_t rows, std::int32_t columns, std::int32_t lines, bool answers) {
    RequestState& r = run_.request();
    r.rows = rows;
    r.columns = columns;
    r.lines_per_problem = lines;
    r.answers_on_sheet = answers;
    AddSubGeometry(run_.ctx());
  }
  // Stores `digit_count` at record `index` directly; the geometry reads only digit_count.
  void SetDigitCount(std::int32_t index, std::int32_t digit_count) {
    run_.ctx().store.problems[index].digit_count = digit_count;
  }
  const LayoutState& g() const { return run_.layout(); }

  SheetRun run_;
};

TEST_F(GeometryTest, WorkedExample) {
  run_.Fill({{50, 30}, {120, 40}, {550, 70}});  // digit_count 2 at most
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().print_height, 5889);  // (6800 div 15)*13, not 6800*13/15 = 5893
  EXPECT_EQ(g().page_width, 4800);
  EXPECT_EQ(g().left_margin, 300);
  EXPECT_EQ(g().top_margin, 900);
  EXPECT_EQ(g().row_count, 5);
  EXPECT_EQ(g().columns, 4);
  EXPECT_EQ(g().col_gap, 450);
  EXPECT_EQ(g().cell_height, 577);
  EXPECT_EQ(g().cell_width, 750);
  EXPECT_EQ(g().row_pitch, 937);
  EXPECT_EQ(g().col_pitch, 1125);
  EXPECT_EQ(g().line_height, 192);
  EXPECT_EQ(g().glyph_height, 192);
  EXPECT_EQ(g().glyph_width, 136);
  EXPECT_EQ(g().header_glyph_height, 225);
  EXPECT_EQ(g().header_glyph_width, 160);
  EXPECT_EQ(g().max_digit_count, 2);
}

TEST_F(GeometryTest, WithoutAnswersTheWholePageHoldsProblems) {
  Geometry(5, 4, 3, false);
  EXPECT_EQ(g().print_height, 6800);
  EXPECT_EQ(g().cell_height, (6800 - 300 - 900 - 4 * 450) / 5);
  EXPECT_EQ(g().row_pitch, (6800 - 300 - 900) / 5);
}

struct ColGapCase {
  const char* name;
  std::int32_t columns;
  std::int32_t gap;
};

void PrintTo(const ColGapCase& c, std::ostream* os) { *os << c.name; }

class ColGapTest : public GeometryTest, public ::testing::WithParamInterface<ColGapCase> {};

TEST_P(ColGapTest, FollowsTheColumnCount) {
  Geometry(5, GetParam().columns, 3, true);
  EXPECT_EQ(g().col_gap, GetParam().gap);  // left_margin is 300
}

INSTANTIATE_TEST_SUITE_P(Table, ColGapTest,
                         ::testing::Values(ColGapCase{"one", 1, 450}, ColGapCase{"two", 2, 450},
                                           ColGapCase{"three", 3, 450}, ColGapCase{"four", 4, 450},
                                           ColGapCase{"five", 5, 300}, ColGapCase{"six", 6, 200},
                                           ColGapCase{"seven", 7, 150}, ColGapCase{"eight", 8, 100},
                                           ColGapCase{"nine", 9, 100}, ColGapCase{"ten", 10, 75},
                                           ColGapCase{"twelve", 12, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, WideFlatCellIsCutToOneAndAHalfItsHeight) {
  Geometry(10, 2, 3, false);
  EXPECT_EQ(g().cell_height, 155);  // (6800 - 1200 - 9*450) div 10
  EXPECT_EQ(g().cell_width, 232);   // 1950 computed, cut to 155 div 2 + 155
  EXPECT_EQ(g().col_pitch, 2250);   // the pitch is not cut
}

TEST_F(GeometryTest, TallNarrowCellKeepsItsWidth) {
  Geometry(5, 10, 3, false);
  EXPECT_EQ(g().cell_height, 1060);
  EXPECT_EQ(g().cell_width, 367);  // (4800 - 300 - 9*75 - 150) div 10
}

TEST_F(GeometryTest, MaxDigitCountReadsTheFirstHundredRecordsCappedAtSix) {
  run_.Fill({{50, 30}});
  SetDigitCount(100, 5);  // beyond count, read all the same
  SetDigitCount(101, 6);  // beyond the hundred, never read
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().max_digit_count, 5);

  SetDigitCount(40, 9);
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().max_digit_count, 6);
  // The widest problem narrows the glyph: 750 div 7 = 107 < 136, and the line follows it.
  EXPECT_EQ(g().glyph_width, 107);
  EXPECT_EQ(g().glyph_height, 150);
  EXPECT_EQ(g().line_height, 187);  // lowered from 192 to (150*10) div 8
}

TEST_F(GeometryTest, ZeroedStoreComparesTheWholeCellWidthWithTheGlyph) {
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().max_digit_count, 0);
  EXPECT_EQ(g().glyph_width, 136);  // 750 div 1 is no limit

  // A cell narrower than one glyph is the only case where a zeroed store narrows it.
  Geometry(1, 20, 1, false);
  EXPECT_EQ(g().max_digit_count, 0);
  EXPECT_EQ(g().glyph_width, g().cell_width);
  EXPECT_EQ(g().glyph_height, (g().cell_width * 142) / 101);
}

TEST_F(GeometryTest, LineHeightIsOnlyEverLowered) {
  // Glyph not narrowed: (192*10) div 8 = 240 is above the line, which stays.
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().line_height, 192);
  // One line a cell: the line is the whole cell height, and the glyph narrowed by the store's
  // widest problem brings it down to a quarter above the glyph.
  SetDigitCount(1, 4);
  Geometry(5, 4, 1, true);
  EXPECT_EQ(g().glyph_width, 150);
  EXPECT_EQ(g().glyph_height, 210);
  EXPECT_EQ(g().line_height, 262);  // from 577
}

TEST_F(GeometryTest, RecomputesEverythingOnEachCall) {
  Geometry(5, 4, 3, true);
  run_.ctx().layout.glyph_width = 1;
  run_.ctx().layout.line_height = 1;
  Geometry(5, 4, 3, true);
  EXPECT_EQ(g().glyph_width, 136);
  EXPECT_EQ(g().line_height, 192);
}

}  // namespace
}  // namespace dotdrill
