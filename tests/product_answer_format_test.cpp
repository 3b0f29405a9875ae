// The product answer format of the multiplication sheets, drawn at a fixed grid position.
#include "printers/product_answer_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  std::int32_t fitted_pitch, fitted_width, fitted_height;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitProductAnswersTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitProductAnswersTest, TheWidestProductEndsHalfAPitchBeforeTheNextAnswer) {
  const FitCase& c = GetParam();
  LayoutState g;
  g.cell_width = c.cell_width;
  g.answer_pitch = c.pitch;
  g.small_glyph_width = c.width;
  g.small_glyph_height = c.height;
  FitProductAnswers(g);
  EXPECT_EQ(g.answer_pitch, c.fitted_pitch);
  EXPECT_EQ(g.small_glyph_width, c.fitted_width);
  EXPECT_EQ(g.small_glyph_height, c.fitted_height);
  const std::int32_t t = g.answer_pitch;
  EXPECT_LE(7 * t + t / 3 + g.small_glyph_width + t / 2, g.cell_width);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitProductAnswersTest,
    ::testing::Values(
        // The column sheet of the worked example with answers: 7*130 + 43 + 87 + 65 = 1105.
        FitCase{"column_sheet", 1250, 130, 87, 123, 130, 87, 123},
        // The horizontal sheet with the answers only on the separate sheet: a seventh of the cell
        // and glyphs of 125 x 175 would run 1.15 cells wide.
        FitCase{"separate_sheet_only", 1250, 178, 125, 175, 138, 92, 129},
        // Already narrow glyphs keep their width; only the pitch shrinks.
        FitCase{"narrow_glyphs", 1250, 178, 90, 126, 138, 90, 126}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
