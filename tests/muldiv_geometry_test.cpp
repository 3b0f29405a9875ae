// The multiplication/division sheet geometry, on a recording printer's page.
#include "layout/muldiv_geometry.h"

#include <gtest/gtest.h>

#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::SheetRun;

// Every value the geometry sets, in one comparable row.
struct Layout {
  // The order of these fields matters: the braced lists in `Taken` and in the worked cases fill
  // them by position, and since all share one type, two swapped values would still compile.
  std::int32_t print_height, left_margin, top_margin, row_count, columns, col_gap, cell_height, cell_width,
      row_pitch, col_pitch, line_height, glyph_height, glyph_width, header_glyph_height, header_glyph_width;
  // Lets one EXPECT_EQ check the whole row, so a field added here is compared without further
  // code.
  friend bool operator==(const Layout&, const Layout&) = default;
};

// Copies the values out of the layout state in the order `Layout` declares them; the page width is
// left out and checked separately by the worked test.
Layout Taken(const LayoutState& g) {
  return {g.print_height, g.left_margin,  g.top_margin,  g.row_count,   g.columns,
          g.col_gap,      g.cell_height,  g.cell_width,  g.row_pitch,   g.col_pitch,
          g.line_height,  g.glyph_height, g.glyph_width, g.header_glyph_height, g.header_glyph_width};
}

// GoogleTest finds this overload through the argument's namespace; the values print in declaration
// order, so a failing row can be read against the table.
void PrintTo(const Layout& l, std::ostream* os) {
  *os << "{" << l.print_height << ", " << l.left_margin << ", " << l.top_margin << ", " << l.row_count << ", "
      << l.columns << ", " << l.col_gap << ", " << l.cell_height << ", " << l.cell_width << ", " << l.row_pitch
      << ", " << l.col_pitch << ", " << l.line_height << ", " << l.glyph_height << ", " << l.glyph_width << ", "
      << l.header_glyph_height << ", " << l.header_glyph_width << "}";
}

// One page and the full layout expected for it. `answers` goes into the request before the run,
// while `rows_after` and `columns_after` are read from the request afterwards, because the
// geometry may rewrite them.
struct WorkedCase {
  const char* name;
  std::int32_t page_width, page_height;
  bool answers;
  Layout expected;
  std::int32_t rows_after, columns_after;  // the request's grid after the run
};

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

class MulDivGeometryWorkedTest : public ::testing::TestWithParam<WorkedCase> {};

// 4 rows of 3, 6 lines a problem, the widest stored problem of digit_count 3.
TEST_P(MulDivGeometryWorkedTest, MatchesTheWorkedExample) {
  const WorkedCase& c = GetParam();
  SheetRun run(c.page_width, c.page_height);
  run.FillMultiply({{120, 35}, {7, 700}, {250, 12}});
  run.request().rows = 4;
  run.request().columns = 3;
  run.request().lines_per_problem = 6;
  run.request().answers_on_sheet = c.answers;
  MulDivGeometry(run.ctx());
  // The layout holds the grid actually used; the request is checked as well below, since an
  // exchange has to reach both.
  EXPECT_EQ(Taken(run.layout()), c.expected);
  EXPECT_EQ(run.layout().page_width, c.page_width);
  EXPECT_EQ(run.request().rows, c.rows_after);
  EXPECT_EQ(run.request().columns, c.columns_after);
}

// The portrait row traced, with integer division throughout: left margin 4800 / 16 = 300 and top
// margin three times that, 900. Row pitch (6800 - 900 - 300) / 4 = 1400, column pitch (4800 - 300)
// / 3 = 1500. Line height 1175 / 6 = 195, which the glyph height equals, and glyph width 195 * 101
// / 142 = 138. With answers only the print height differs going in, so the row pitch becomes (5889
// - 900 - 300) / 4 = 1172, and the header glyph stays at 225 by 160.
INSTANTIATE_TEST_SUITE_P(
    Table, MulDivGeometryWorkedTest,
    ::testing::Values(
        WorkedCase{"portrait", 4800, 6800, false,
                   {6800, 300, 900, 4, 3, 300, 1175, 1250, 1400, 1500, 195, 195, 138, 225, 160}, 4, 3},
        // (6800 div 15)*13 = 5889 for the problems.
        WorkedCase{"portrait_with_answers", 4800, 6800, true,
                   {5889, 300, 900, 4, 3, 300, 947, 1250, 1172, 1500, 157, 157, 111, 225, 160}, 4, 3},
        // Four rows of three turned into three rows of four, for the request as well.
        WorkedCase{"landscape", 6800, 4800, false,
                   {4800, 425, 1275, 3, 4, 212, 892, 1338, 1033, 1593, 148, 148, 105, 318, 226}, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// `gap` is the expected column gap in the page's units, for a left margin of 300.
struct ColGapCase {
  const char* name;
  std::int32_t columns;
  std::int32_t gap;
};

void PrintTo(const ColGapCase& c, std::ostream* os) { *os << c.name; }

class MulDivColGapTest : public ::testing::TestWithParam<ColGapCase> {};

TEST_P(MulDivColGapTest, FollowsTheColumnCount) {
  SheetRun run;  // left_margin 300
  run.request().rows = 1;
  run.request().columns = GetParam().columns;
  run.request().lines_per_problem = 6;
  MulDivGeometry(run.ctx());
  EXPECT_EQ(run.layout().col_gap, GetParam().gap);
}

// Against the margin of 300 the gap is double for one column, one and a half times for two, equal
// for three, half for four and a third from five on; eight columns show that it shrinks no
// further.
INSTANTIATE_TEST_SUITE_P(Table, MulDivColGapTest,
                         ::testing::Values(ColGapCase{"one", 1, 600}, ColGapCase{"two", 2, 450},
                                           ColGapCase{"three", 3, 300}, ColGapCase{"four", 4, 150},
                                           ColGapCase{"five", 5, 100}, ColGapCase{"eight", 8, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grid requested and the grid expected after the run; the two are equal where no exchange
// should happen.
struct OrientationCase {
  const char* name;
  std::int32_t page_width, page_height;
  std::int32_t rows, columns;
  std::int32_t rows_after, columns_after;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class MulDivOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

// Rows and columns change places only when the page is wider than high and there are more rows
// than columns. Both the request and the layout must show the result.
TEST_P(MulDivOrientationTest, LandscapeNeverHasMoreRowsThanColumns) {
  const OrientationCase& c = GetParam();
  SheetRun run(c.page_width, c.page_height);
  run.request().rows = c.rows;
  run.request().columns = c.columns;
  run.request().lines_per_problem = 6;
  MulDivGeometry(run.ctx());
  EXPECT_EQ(run.request().rows, c.rows_after);
  EXPECT_EQ(run.request().columns, c.columns_after);
  EXPECT_EQ(run.layout().row_count, c.rows_after);
  EXPECT_EQ(run.layout().columns, c.columns_after);
}

// The cases sit on both sides of each condition: an equal grid and a grid already wide stay as
// they are on a landscape page, and 3x2 stays on a portrait page and on a square one.
INSTANTIATE_TEST_SUITE_P(
    Table, MulDivOrientationTest,
    ::testing::Values(OrientationCase{"landscape_3x2", 6800, 4800, 3, 2, 2, 3},
                      OrientationCase{"landscape_5x4", 6800, 4800, 5, 4, 4, 5},
                      OrientationCase{"landscape_square", 6800, 4800, 3, 3, 3, 3},
                      OrientationCase{"landscape_wide_grid", 6800, 4800, 2, 3, 2, 3},
                      OrientationCase{"portrait_3x2", 4800, 6800, 3, 2, 3, 2},
                      OrientationCase{"square_page_3x2", 5000, 5000, 3, 2, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run turns 3x2 into 2x3 in the request itself. The second finds fewer rows than columns
// and leaves them, so repeated runs on one request settle.
TEST(MulDivGeometryTest, TheExchangeLastsAcrossRuns) {
  SheetRun run(6800, 4800);
  run.request().rows = 3;
  run.request().columns = 2;
  run.request().lines_per_problem = 6;
  MulDivGeometry(run.ctx());
  MulDivGeometry(run.ctx());  // not exchanged back
  EXPECT_EQ(run.request().rows, 2);
  EXPECT_EQ(run.request().columns, 3);
}

// Two runs on one context: the first with no digits stored, the second after a wide problem is
// added, so the change in glyph size comes from the store alone.
TEST(MulDivGeometryTest, WidestStoredProblemNarrowsTheGlyph) {
  SheetRun run;
  run.request().rows = 4;
  run.request().columns = 3;
  run.request().lines_per_problem = 1;  // line_height 1175: the glyph is limited by the width only
  // A zeroed store: cell_width div 1 is no limit.
  MulDivGeometry(run.ctx());
  // The height sets the width here: 1175 * 101 / 142 = 835, below the 1250 that the cell width
  // would allow.
  EXPECT_EQ(run.layout().glyph_width, (1175 * 101) / 142);

  // digit_count 9 at record 100 counts as 6: 1250 div 7 = 178.
  run.ctx().store.problems[100].digit_count = 9;
  run.ctx().store.problems[101].digit_count = 1;  // beyond the hundred, never read
  MulDivGeometry(run.ctx());
  // The width limit now wins, 178 being below 835, and the height follows in the same proportion:
  // 178 * 142 / 101 = 250.
  EXPECT_EQ(run.layout().glyph_width, 178);
  EXPECT_EQ(run.layout().glyph_height, 250);
  EXPECT_EQ(run.layout().line_height, 312);  // lowered to (250*10) div 8
}

}  // namespace
}  // namespace dotdrill
