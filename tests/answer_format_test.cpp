// The fixed-column answer format, drawn at a fixed grid position, in both decimal scales.
#include "sheets/answer_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_run.h"

namespace dotdrill {
namespace {

// One table row: a scaled answer and the pictures it must produce. The rows carry coordinates for
// the fixed position and sizes set in the test body, so changing any of those values means
// recalculating every row.
struct AnswerCase {
  const char* name;
  // A scaled integer, read together with `scale`: 150 in hundredths is 1.5, while 4200 in
  // ten-thousandths is 0.42.
  std::int32_t answer;
  DecimalScale scale;
  // In drawing order, each as name, left, top, right, bottom: "digit0 1200 2000 1260 2090" is 60
  // wide and 90 high.
  std::vector<std::string> pictures;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase; failures then show the case name instead of raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerFormatTest : public ::testing::TestWithParam<AnswerCase> {};

// Grid position (1000, 2000), answer pitch 100, pictures 60 x 90: the hundreds column is at
// 1000, tens 1100, units 1200, the point at 1300 (20 wide), the fraction places from 1333 on.
TEST_P(AnswerFormatTest, DrawsTheAnswerOnFixedColumns) {
  // Built anew for each case, so the recorded lines hold only this answer's drawing.
  test::SheetRun run;
  DrillContext& ctx = run.ctx();
  ctx.glyphs.Load();
  LayoutState& g = ctx.layout;
  // Setting the layout by hand keeps the expected numbers independent of any sheet geometry. With
  // pitch 100 the first fraction place is 1300 + 100 div 3 = 1333 and the next 1433; a thousands
  // digit goes to 1000 - 100 = 900.
  g.pen_x = 1000;
  g.pen_y = 2000;
  g.answer_pitch = 100;
  g.small_glyph_width = 60;
  g.small_glyph_height = 90;
  DrawFixedColumnAnswer(ctx, GetParam().answer, GetParam().scale);
  // Comparing the whole list also proves what is left blank: 905 expects no picture at 1100, and
  // an extra trailing zero would fail the case.
  EXPECT_EQ(test::Pictures(run.Lines()), GetParam().pictures);
}

// The last argument turns each row's name into the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AnswerFormatTest,
    ::testing::Values(
        AnswerCase{"zero_is_one_units_digit", 0, kHundredths, {"digit0 1200 2000 1260 2090"}},
        AnswerCase{"tenths", 80, kHundredths, {"digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit8 1333 2000 1393 2090"}},
        AnswerCase{"trailing_zero_not_drawn", 150, kHundredths,
                   {"digit1 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit5 1333 2000 1393 2090"}},
        AnswerCase{"inner_zeros_drawn", 1205, kHundredths,
                   {"digit1 1100 2000 1160 2090", "digit2 1200 2000 1260 2090", "point 1300 2000 1320 2090",
                    "digit0 1333 2000 1393 2090", "digit5 1433 2000 1493 2090"}},
        AnswerCase{"whole_hundred", 10000, kHundredths,
                   {"digit1 1000 2000 1060 2090", "digit0 1100 2000 1160 2090", "digit0 1200 2000 1260 2090"}},
        AnswerCase{"below_ten_leaves_tens_blank", 905, kHundredths, {"digit9 1200 2000 1260 2090", "point 1300 2000 1320 2090",
                                                        "digit0 1333 2000 1393 2090", "digit5 1433 2000 1493 2090"}},
        // From 1000.00 the thousands stand one pitch left of the grid position, and the hundreds
        // are drawn even when 0.
        AnswerCase{"four_integer_places", 123606, kHundredths,
                   {"digit1 900 2000 960 2090", "digit2 1000 2000 1060 2090", "digit3 1100 2000 1160 2090",
                    "digit6 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit0 1333 2000 1393 2090",
                    "digit6 1433 2000 1493 2090"}},
        AnswerCase{"thousand_with_zero_hundreds", 100050, kHundredths,
                   {"digit1 900 2000 960 2090", "digit0 1000 2000 1060 2090", "digit0 1100 2000 1160 2090",
                    "digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit5 1333 2000 1393 2090"}},
        // Products in ten-thousandths: 1.2 x 0.35 = 0.42, 0.03 x 0.04 = 0.0012, 20.05 x 50 = 1002.5
        // and 2.5 x 4 = 10.
        AnswerCase{"product_tenths_and_hundredths", 4200, kTenThousandths,
                   {"digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit4 1333 2000 1393 2090",
                    "digit2 1433 2000 1493 2090"}},
        AnswerCase{"product_ten_thousandths", 12, kTenThousandths,
                   {"digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit0 1333 2000 1393 2090",
                    "digit0 1433 2000 1493 2090", "digit1 1533 2000 1593 2090", "digit2 1633 2000 1693 2090"}},
        AnswerCase{"product_with_inner_zeros", 10025000, kTenThousandths,
                   {"digit1 900 2000 960 2090", "digit0 1000 2000 1060 2090", "digit0 1100 2000 1160 2090",
                    "digit2 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit5 1333 2000 1393 2090"}},
        AnswerCase{"whole_product", 100000, kTenThousandths, {"digit1 1100 2000 1160 2090", "digit0 1200 2000 1260 2090"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
