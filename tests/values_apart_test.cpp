// When two values side by side on a line read as two: apart by a digit's ink and by twice the
// widest gap inside either of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/picture_overlap.h"

namespace dotdrill {
namespace {

// A value of `n` glyphs, each `ink` wide, `gap` apart, from x.
ValueInk Value(std::int32_t x, int n, std::int32_t ink, std::int32_t gap) {
  ValueInk v;
  for (int i = 0; i < n; ++i) v.glyphs.push_back(Rect{x + i * (ink + gap), 0, x + i * (ink + gap) + ink, 100});
  v.digit_width = ink;
  return v;
}

struct ApartCase {
  const char* name;
  ValueInk left, right;
  bool apart;
};
void PrintTo(const ApartCase& c, std::ostream* os) { *os << c.name; }

class ValuesApartTest : public ::testing::TestWithParam<ApartCase> {};

TEST_P(ValuesApartTest, JudgesTheGapBetweenTheInk) {
  EXPECT_EQ(ValuesStandApart(GetParam().left, GetParam().right), GetParam().apart);
}

// The left value: three glyphs 60 wide, 20 apart, ending at 220.
INSTANTIATE_TEST_SUITE_P(
    Table, ValuesApartTest,
    ::testing::Values(
        ApartCase{"a_digit_apart", Value(0, 3, 60, 20), Value(280, 3, 60, 20), true},
        // 59 pixels is less than the 60 of a digit's ink.
        ApartCase{"less_than_a_digit", Value(0, 3, 60, 20), Value(279, 3, 60, 20), false},
        // As far apart as two digits inside a value: the values run together.
        ApartCase{"as_close_as_their_digits", Value(0, 3, 60, 20), Value(240, 3, 60, 20), false},
        // A digit apart, but the right value's own digits stand 40 apart: twice that is needed.
        ApartCase{"under_twice_the_widest_gap_inside", Value(0, 3, 60, 20), Value(280, 3, 60, 40), false},
        ApartCase{"twice_the_widest_gap_inside", Value(0, 3, 60, 20), Value(300, 3, 60, 40), true},
        // The narrower value's digit counts: 30 wide digits on the right.
        ApartCase{"narrower_digits_need_less", Value(0, 3, 60, 10), Value(250, 3, 30, 10), true},
        ApartCase{"no_ink", Value(0, 3, 60, 20), ValueInk{}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
