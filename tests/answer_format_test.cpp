// The answer format of the addition/subtraction sheets, drawn at a fixed grid position.
#include "printers/addsub_answer_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_run.h"

namespace dotdrill {
namespace {

struct AnswerCase {
  const char* name;
  std::int32_t answer;
  std::vector<std::string> pictures;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerFormatTest : public ::testing::TestWithParam<AnswerCase> {};

// Grid position (1000, 2000), answer pitch 100, pictures 60 x 90: the hundreds column is at
// 1000, tens 1100, units 1200, the point at 1300 (20 wide), tenths 1333, hundredths 1433.
TEST_P(AnswerFormatTest, DrawsTheAnswerOnFixedColumns) {
  test::SheetRun run;
  DrillContext& ctx = run.ctx();
  ctx.glyphs.Load();
  LayoutState& g = ctx.layout;
  g.pen_x = 1000;
  g.pen_y = 2000;
  g.answer_pitch = 100;
  g.small_glyph_width = 60;
  g.small_glyph_height = 90;
  DrawAddSubAnswer(ctx, GetParam().answer);
  EXPECT_EQ(test::Pictures(run.Lines()), GetParam().pictures);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnswerFormatTest,
    ::testing::Values(
        AnswerCase{"zero_is_one_units_digit", 0, {"digit0 1200 2000 1260 2090"}},
        AnswerCase{"tenths", 80, {"digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit8 1333 2000 1393 2090"}},
        AnswerCase{"trailing_zero_not_drawn", 150,
                   {"digit1 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit5 1333 2000 1393 2090"}},
        AnswerCase{"inner_zeros_drawn", 1205,
                   {"digit1 1100 2000 1160 2090", "digit2 1200 2000 1260 2090", "point 1300 2000 1320 2090",
                    "digit0 1333 2000 1393 2090", "digit5 1433 2000 1493 2090"}},
        AnswerCase{"whole_hundred", 10000,
                   {"digit1 1000 2000 1060 2090", "digit0 1100 2000 1160 2090", "digit0 1200 2000 1260 2090"}},
        AnswerCase{"below_ten_leaves_tens_blank", 905, {"digit9 1200 2000 1260 2090", "point 1300 2000 1320 2090",
                                                        "digit0 1333 2000 1393 2090", "digit5 1433 2000 1493 2090"}},
        // From 1000.00 the thousands stand one pitch left of the grid position, and the hundreds
        // are drawn even when 0.
        AnswerCase{"four_integer_places", 123606,
                   {"digit1 900 2000 960 2090", "digit2 1000 2000 1060 2090", "digit3 1100 2000 1160 2090",
                    "digit6 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit0 1333 2000 1393 2090",
                    "digit6 1433 2000 1493 2090"}},
        AnswerCase{"thousand_with_zero_hundreds", 100050,
                   {"digit1 900 2000 960 2090", "digit0 1000 2000 1060 2090", "digit0 1100 2000 1160 2090",
                    "digit0 1200 2000 1260 2090", "point 1300 2000 1320 2090", "digit5 1333 2000 1393 2090"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
