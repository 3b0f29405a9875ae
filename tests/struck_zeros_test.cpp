// The trailing zeros of a column answer in the red copy, struck through as a pupil strikes them
// out: one slanted stroke per zero across its ink, and across the point when no decimal is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sheet_run.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

struct StrikeCase {
  const char* name;
  std::int32_t value;  // in hundredths
  std::int32_t strike_pen;
  std::vector<std::string> strokes;  // every call but the pictures
};
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class StruckZerosTest : public ::testing::TestWithParam<StrikeCase> {};

// Glyphs at their artwork's size (101 x 142; a 0's ink is 15 14 86 128 of it, the point's 3 102
// 26 125 of 34 x 142), two decimals: the tenths from 1150, the hundredths from 1251, the point
// at 1110.
TEST_P(StruckZerosTest, StrikesEachTrailingZeroAndThenThePoint) {
  test::SheetRun run;
  run.ctx().glyphs.Load();
  AnswerColumns at;
  at.units_x = 1000;
  at.tenths_x = 1150;
  at.point_x = 1110;
  at.pitch = 101;
  at.y = 500;
  at.strike_pen = GetParam().strike_pen;
  WriteColumnAnswer(run.ctx(), at, GetParam().value, kHundredths, 2, GlyphSize{101, 142}, 34);
  std::vector<std::string> strokes;
  for (const std::string& line : run.Lines())
    if (!test::StartsWith(line, "draw ")) strokes.push_back(line);
  EXPECT_EQ(strokes, GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StruckZerosTest,
    ::testing::Values(
        StrikeCase{"both_zeros_and_the_point", 1300, 5,
                   {"pen 5", "moveto 1266 628", "lineto 1337 514", "pen 5", "moveto 1165 628", "lineto 1236 514",
                    "pen 5", "moveto 1113 625", "lineto 1136 602"}},
        StrikeCase{"the_last_zero_only", 1460, 5, {"pen 5", "moveto 1266 628", "lineto 1337 514"}},
        StrikeCase{"no_trailing_zero", 1234, 5, {}},
        // A zero before the last decimal stays: 10.05.
        StrikeCase{"inner_zero_stays", 1005, 5, {}},
        // Quotients and remainders keep their zeros: no strike pen.
        StrikeCase{"not_struck_without_a_pen", 1300, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
