// The problem-collection geometry on the worked examples' page, 4800 x 6800.
#include "layout/collection_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "sheet_run.h"

namespace dotdrill {
namespace {

struct GeometryCase {
  const char* name;
  std::int32_t rows, columns;
  bool answers;
  std::int32_t print_height, cell_height, cell_width, col_pitch, line_height, glyph_width, glyph_height;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class CollectionGeometryTest : public ::testing::TestWithParam<GeometryCase> {
 protected:
  // Gives record i the line length lengths[i - 1]; the geometry reads nothing else of the store.
  void SetLengths(std::initializer_list<std::int32_t> lengths) {
    std::int32_t i = 1;
    for (std::int32_t h : lengths) run_.ctx().store.problems[i++].horiz_length = h;
  }
  const LayoutState& Geometry(std::int32_t rows, std::int32_t columns, bool answers) {
    RequestState& r = run_.request();
    r.rows = rows;
    r.columns = columns;
    r.answers_on_sheet = answers;
    CollectionGeometry(run_.ctx());
    return run_.layout();
  }

  test::SheetRun run_;
};

// The longest of the first ten lines is 28; the eleventh, longer still, is not looked at.
TEST_P(CollectionGeometryTest, WorkedExamples) {
  const GeometryCase& c = GetParam();
  SetLengths({22, 25, 28, 22, 14, 21, 24, 22, 25, 22, 37});
  const LayoutState& g = Geometry(c.rows, c.columns, c.answers);
  EXPECT_EQ(g.print_height, c.print_height);
  EXPECT_EQ(g.page_width, 4800);
  EXPECT_EQ(g.left_margin, 300);
  EXPECT_EQ(g.top_margin, 900);
  EXPECT_EQ(g.row_count, c.rows);
  EXPECT_EQ(g.columns, c.columns);
  EXPECT_EQ(g.cell_height, c.cell_height);
  EXPECT_EQ(g.row_pitch, c.cell_height);
  EXPECT_EQ(g.cell_width, c.cell_width);
  EXPECT_EQ(g.col_pitch, c.col_pitch);
  EXPECT_EQ(g.line_height, c.line_height);
  EXPECT_EQ(g.glyph_width, c.glyph_width);
  EXPECT_EQ(g.glyph_height, c.glyph_height);
  EXPECT_EQ(g.header_glyph_height, 225);
  EXPECT_EQ(g.header_glyph_width, 160);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectionGeometryTest,
    ::testing::Values(GeometryCase{"ten_by_one", 10, 1, false, 6800, 560, 2250, 4500, 280, 160, 225},
                      GeometryCase{"ten_by_two", 10, 2, false, 6800, 560, 1200, 2250, 280, 133, 186},
                      GeometryCase{"six_by_one", 6, 1, false, 6800, 933, 2250, 4500, 466, 160, 225},
                      GeometryCase{"ten_by_one_with_answers", 10, 1, true, 5889, 468, 2250, 4500, 234, 160, 225},
                      GeometryCase{"fifteen_by_two_with_answers", 15, 2, true, 5889, 312, 1200, 2250, 156, 110, 156}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines shorter than 6 units, and an empty store, are sized as lines of 6: a digit may take half
// the line's width before the line-height and header caps.
TEST_F(CollectionGeometryTest, ShortLinesCountAsSix) {
  SetLengths({4, 5, 0, -3});
  const LayoutState& g = Geometry(30, 2, false);  // line_height 93 keeps the digits small
  EXPECT_EQ(g.line_height, 93);
  EXPECT_EQ(g.glyph_height, 93);
  EXPECT_EQ(g.glyph_width, WidthForHeight(93));

  test::SheetRun empty;
  empty.request().rows = 20;
  empty.request().columns = 2;
  CollectionGeometry(empty.ctx());
  // 1200 div (6 div 3) = 600 wide before the caps; line_height 140 then sets the size.
  EXPECT_EQ(empty.layout().glyph_height, 140);
  EXPECT_EQ(empty.layout().glyph_width, 99);
}

// The longest line of the store (the □□.□□ × □□.□□ products) on a two-column sheet: a twelfth of
// the line per digit, nothing else caps it.
TEST_F(CollectionGeometryTest, LongestLineGivesATwelfthOfTheCell) {
  SetLengths({37});
  const LayoutState& g = Geometry(10, 2, false);
  EXPECT_EQ(g.glyph_width, 1200 / 12);
  EXPECT_EQ(g.glyph_height, HeightForWidth(100));
}

}  // namespace
}  // namespace dotdrill
