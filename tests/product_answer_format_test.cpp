// The product answer format of the multiplication sheets, drawn at a fixed grid position.
#include "sheets/product_answer_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet_check.h"
#include "sheets/multiply_column_sheet.h"
#include "sheets/multiply_horizontal_sheet.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

struct ProductCase {
  const char* name;
  std::int32_t product;  // ten-thousandths
  std::vector<std::string> pictures;
};

void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class ProductAnswerTest : public ::testing::TestWithParam<ProductCase> {};

// Columns 90 apart from x 1000: thousands 1000, hundreds 1090, tens 1180, units 1270, the point
// at 1360 (20 wide), tenths 1390, hundredths 1480, thousandths 1570, ten-thousandths 1660.
TEST_P(ProductAnswerTest, DrawsTheNeededPlacesInFixedColumns) {
  test::SheetRun run;
  DrillContext& ctx = run.ctx();
  ctx.glyphs.Load();
  LayoutState& g = ctx.layout;
  g.pen_x = 1000;
  g.pen_y = 5900;
  g.answer_pitch = 90;
  g.small_glyph_width = 60;
  g.small_glyph_height = 84;
  DrawProductAnswer(ctx, GetParam().product);
  EXPECT_EQ(test::Pictures(run.Lines()), GetParam().pictures);
  EXPECT_EQ(g.pen_x, 1000);
  EXPECT_EQ(g.pen_y, 5900);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProductAnswerTest,
    ::testing::Values(
        // 1.2 × 0.35
        ProductCase{"point_42", 4200,
                    {"digit0 1270 5900 1330 5984", "point 1360 5900 1380 5984", "digit4 1390 5900 1450 5984",
                     "digit2 1480 5900 1540 5984"}},
        // 0.03 × 0.04: the zeros of the tenths and hundredths are drawn.
        ProductCase{"four_places", 12,
                    {"digit0 1270 5900 1330 5984", "point 1360 5900 1380 5984", "digit0 1390 5900 1450 5984",
                     "digit0 1480 5900 1540 5984", "digit1 1570 5900 1630 5984", "digit2 1660 5900 1720 5984"}},
        // 0.05 × 0.02 = 0.0010: the trailing zero is dropped.
        ProductCase{"trailing_zero", 10,
                    {"digit0 1270 5900 1330 5984", "point 1360 5900 1380 5984", "digit0 1390 5900 1450 5984",
                     "digit0 1480 5900 1540 5984", "digit1 1570 5900 1630 5984"}},
        // 20.05 × 50: the zeros of the hundreds and tens are drawn.
        ProductCase{"thousand_and_two", 10025000,
                    {"digit1 1000 5900 1060 5984", "digit0 1090 5900 1150 5984", "digit0 1180 5900 1240 5984",
                     "digit2 1270 5900 1330 5984", "point 1360 5900 1380 5984", "digit5 1390 5900 1450 5984"}},
        // 2.5 × 4: a whole product has no point.
        ProductCase{"whole", 100000, {"digit1 1180 5900 1240 5984", "digit0 1270 5900 1330 5984"}},
        // 89.99 × 89.99 = 8098.2001: every column.
        ProductCase{"every_column", 80982001,
                    {"digit8 1000 5900 1060 5984", "digit0 1090 5900 1150 5984", "digit9 1180 5900 1240 5984",
                     "digit8 1270 5900 1330 5984", "point 1360 5900 1380 5984", "digit2 1390 5900 1450 5984",
                     "digit0 1480 5900 1540 5984", "digit0 1570 5900 1630 5984", "digit1 1660 5900 1720 5984"}},
        // 0.5 × 2 = 1 and a product of 0: the units alone.
        ProductCase{"one", 10000, {"digit1 1270 5900 1330 5984"}},
        ProductCase{"zero", 0, {"digit0 1270 5900 1330 5984"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
  const char* name;
  std::int32_t cell_width, pitch, width, height;         // as the answer sizing left them
  std::vector<std::int32_t> products;                    // one row of answers, cell_width apart
  std::int32_t fitted_pitch, fitted_width, fitted_height;
  std::int32_t left_margin = 300;
  std::int32_t page_width = 4800;
  std::int32_t rows = 1;  // the products fill the rows one after the other
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitProductAnswersTest : public ::testing::TestWithParam<FitCase> {};

// The products in the frame's grid from left_margin (one row unless the case has more), on the
// separate sheet.
// The sizes narrow only when two answers at the sizes given would run into each other or one
// would leave the page, and the narrowed sizes leave a whole pitch before the next column.
TEST_P(FitProductAnswersTest, NarrowsOnlyAnswersThatWouldRunIntoEachOtherOrOffThePage) {
  const FitCase& c = GetParam();
  test::SheetRun run;
  DrillContext& ctx = run.ctx();
  // As in a run, whose glyph tables are loaded before any answer is sized: the fit measures the
  // ink of the pictures the slots name.
  ctx.glyphs.Load();
  ctx.request.separate_answer_sheet = true;
  LayoutState& g = ctx.layout;
  g.page_width = c.page_width;
  g.left_margin = c.left_margin;
  g.top_margin = 900;
  g.glyph_height = 250;
  g.cell_width = c.cell_width;
  g.answer_pitch = c.pitch;
  g.small_glyph_width = c.width;
  g.small_glyph_height = c.height;
  SheetAnswers answers;
  for (std::int32_t p : c.products) answers.Append({p, 0});
  const SheetGrid grid{c.rows, static_cast<std::int32_t>(c.products.size()) / c.rows};

  FitProductAnswers(ctx, grid, answers);
  EXPECT_EQ(g.answer_pitch, c.fitted_pitch);
  EXPECT_EQ(g.small_glyph_width, c.fitted_width);
  EXPECT_EQ(g.small_glyph_height, c.fitted_height);
  const std::int32_t t = g.answer_pitch;
  if (t != c.pitch) {
    EXPECT_LE(7 * t + t / 3 + g.small_glyph_width + t, g.cell_width);
  }
}

// 8098.2001 (every column) at pitch 178 and glyphs 125 wide ends 7 1/3 pitches and a glyph
// right of its position, at 1430; the thousands of the next answer stand at its position, 1250.
constexpr std::int32_t kEveryColumn = 80982001;
constexpr std::int32_t kPointFortyTwo = 4200;

INSTANTIATE_TEST_SUITE_P(
    Table, FitProductAnswersTest,
    ::testing::Values(
        // The column sheet of the worked example with answers: nothing to fit.
        FitCase{"column_sheet", 1250, 130, 87, 123, {kEveryColumn, kEveryColumn}, 130, 87, 123},
        // Answers only on the separate sheet: a seventh of the cell and glyphs of 125 x 175. Two
        // products with thousands side by side overlap by 70 of the 125 pixels of a digit.
        FitCase{"thousands_beside_thousands", 1250, 178, 125, 175, {kEveryColumn, kEveryColumn}, 138, 92, 129},
        // The same sizes with products below 1: nothing reaches the next answer, nothing narrows.
        FitCase{"products_below_one", 1250, 178, 125, 175, {kPointFortyTwo, kPointFortyTwo, kPointFortyTwo}, 178,
                125, 175},
        // A wide product before a narrow one: the next answer starts at its units column, clear of it.
        FitCase{"wide_before_narrow", 1250, 178, 125, 175, {kEveryColumn, kPointFortyTwo}, 178, 125, 175},
        // Already narrow glyphs keep their width; only the pitch shrinks.
        FitCase{"narrow_glyphs", 1250, 178, 90, 126, {kEveryColumn, kEveryColumn}, 138, 90, 126},
        // One answer alone, reaching past the page's right edge (1500 + 1430 > 2900).
        FitCase{"off_the_page", 1250, 178, 125, 175, {kEveryColumn}, 138, 92, 129, 1500, 2900},
        // Two rows a glyph height (250) apart with answer glyphs 400 high: each answer of the
        // second row runs 150 of its 400 pixels up into the one above it; no answer reaches the
        // next column.
        FitCase{"rows_running_into_each_other", 1250, 178, 125, 400,
                {kPointFortyTwo, kPointFortyTwo, kPointFortyTwo, kPointFortyTwo}, 138, 92, 129, 300, 4800, 2},
        // The same rows with glyphs 300 high share 50 of 300 pixels, less than a fifth, but the
        // second row's pictures cover the bottom of the first row's digits (their ink reaches 271).
        FitCase{"rows_sharing_a_sliver_of_ink", 1250, 178, 125, 300,
                {kPointFortyTwo, kPointFortyTwo, kPointFortyTwo, kPointFortyTwo}, 138, 92, 129, 300, 4800, 2},
        // With glyphs 270 high the rows share 20 pixels of white under the digits' ink (which
        // ends at 244): nothing narrows.
        FitCase{"rows_sharing_white", 1250, 178, 125, 270,
                {kPointFortyTwo, kPointFortyTwo, kPointFortyTwo, kPointFortyTwo}, 178, 125, 270, 300, 4800, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct SheetCase {
  const char* name;
  void (*print)(DrillContext&);
  test::Multiply product;
  bool narrowed;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class ProductAnswersOnTheSheetsTest : public ::testing::TestWithParam<SheetCase> {};

// Both multiplication sheets, 3 x 3 on the worked examples' page, with the answers only on the
// separate sheet, where the answer glyphs are not fitted to the page: products below 1 keep the
// sizing's pitch; the widest products, which would run into each other at it, get the narrow
// pitch of a ninth of the cell. Either way no answer covers another.
TEST_P(ProductAnswersOnTheSheetsTest, NarrowOnlyWhereTheAnswersWouldRunIntoEachOther) {
  const SheetCase& c = GetParam();
  test::SheetRun run;
  run.request().rows = 3;
  run.request().columns = 3;
  run.request().lines_per_problem = 8;
  run.request().separate_answer_sheet = true;
  run.FillMultiply(std::vector<test::Multiply>(9, c.product));
  SheetRecorder checked(run.canvas());
  run.ctx().canvas = &checked;
  c.print(run.ctx());
  ASSERT_EQ(checked.Documents(), 2);
  for (const SheetFault& fault : CheckSheets(checked)) ADD_FAILURE() << DescribeSheetFault(fault);
  const LayoutState& g = run.layout();
  if (c.narrowed) {
    EXPECT_EQ(g.answer_pitch, g.cell_width / 9);
  } else {
    EXPECT_GT(g.answer_pitch, g.cell_width / 9);
  }
}

constexpr test::Multiply kBelowOne{30, 40, test::kTenthsByTenths};                // 0.12
constexpr test::Multiply kWidest{8999, 8999, test::kTwoIntegerPlaces};           // 8098.2001

INSTANTIATE_TEST_SUITE_P(
    Table, ProductAnswersOnTheSheetsTest,
    ::testing::Values(SheetCase{"column_below_one", PrintMultiplyColumnSheet, kBelowOne, false},
                      SheetCase{"column_widest", PrintMultiplyColumnSheet, kWidest, true},
                      SheetCase{"horizontal_below_one", PrintMultiplyHorizontalSheet, kBelowOne, false},
                      SheetCase{"horizontal_widest", PrintMultiplyHorizontalSheet, kWidest, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
