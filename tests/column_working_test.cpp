// The arithmetic of the working on worked examples a teacher would write out: the carries and
// borrows of column sums and differences, the partial products of a column product and the lines
// of a long division with its points moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/column_working.h"

namespace dotdrill {
namespace {

TEST(ColumnWorking, CarriesGoToTheColumnOnTheLeft) {
  // 4.25 + 7.77 = 12.02: every column from the hundredths carries.
  EXPECT_EQ(SumCarries(425, 777, -2, kHundredths), (std::vector<Carry>{{-1}, {0}, {1}}));
  // 0.81 + 6.26 = 7.07: only the tenths carry, into the units.
  EXPECT_EQ(SumCarries(81, 626, -2, kHundredths), (std::vector<Carry>{{0}}));
  EXPECT_TRUE(SumCarries(12, 34, -2, kHundredths).empty());
}

struct BorrowCase {
  const char* name;
  std::int32_t a, b;
  Column lowest;
  std::vector<Borrow> borrows;
};
void PrintTo(const BorrowCase& c, std::ostream* os) { *os << c.name; }

class DifferenceBorrowsTest : public ::testing::TestWithParam<BorrowCase> {};

TEST_P(DifferenceBorrowsTest, StrikesEachLendingDigit) {
  const BorrowCase& c = GetParam();
  EXPECT_EQ(DifferenceBorrows(c.a, c.b, c.lowest, kHundredths), c.borrows);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DifferenceBorrowsTest,
    ::testing::Values(
        // 5.03 - 1.48: the 0 borrows from the 5 and then lends, so it shows 9.
        BorrowCase{"through_a_zero", 503, 148, -2, {{-1, 9}, {0, 4}}},
        // 7.4 - 3.72: the empty hundredths of 7.4 borrow from the 4, the tenths from the 7.
        BorrowCase{"empty_place_taken_as_zero", 740, 372, -2, {{-1, 3}, {0, 6}}},
        // 4 - 1.93: two empty places; the tenths, 0, lends after borrowing.
        BorrowCase{"whole_minus_hundredths", 400, 193, -2, {{-1, 9}, {0, 3}}},
        BorrowCase{"none", 987, 123, -2, {}},
        // 12.5 - 3.7: the 2 lends to the tenths, then the 1 to the units.
        BorrowCase{"into_the_tens", 1250, 370, -1, {{0, 1}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnWorking, PartialProductsSkipTheZeroDigits) {
  // 1.17 x 3.86
  EXPECT_EQ(PartialProducts(117, 386), (std::vector<PartialProduct>{{702, 0}, {936, 1}, {351, 2}}));
  // 2.94 x 1.07: the 0 has no line, the 1 stands two columns left.
  EXPECT_EQ(PartialProducts(294, 107), (std::vector<PartialProduct>{{2058, 0}, {294, 2}}));
  EXPECT_EQ(WrittenDigits(120, kHundredths), 12);
  EXPECT_EQ(WrittenDigits(35, kHundredths), 35);
  EXPECT_EQ(WrittenDigits(300, kHundredths), 3);
}

}  // namespace
void PrintTo(const DivisionLine& l, std::ostream* os) {
  *os << "{" << l.value << " at " << l.last << (l.product ? ", product}" : "}");
}
namespace {

struct DivisionCase {
  const char* name;
  std::int32_t dividend;  // ten-thousandths
  std::int32_t divisor;   // hundredths
  int quotient_decimals;
  int shift;
  std::vector<DivisionLine> lines;
  int appended_from, appended_to;
};
void PrintTo(const DivisionCase& c, std::ostream* os) { *os << c.name; }

class LongDivisionTest : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(LongDivisionTest, WritesEachStepUnderItsPlace) {
  const DivisionCase& c = GetParam();
  const LongDivision work = WorkLongDivision(c.dividend, c.divisor, c.quotient_decimals);
  EXPECT_EQ(work.shift, c.shift);
  EXPECT_EQ(work.lines, c.lines);
  EXPECT_EQ(work.appended_from, c.appended_from);
  EXPECT_EQ(work.appended_to, c.appended_to);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LongDivisionTest,
    ::testing::Values(
        // 7.4 ÷ 0.3 = 24 あまり 0.2: 74 ÷ 3 with the points moved one place.
        DivisionCase{"remainder_of_a_decimal_divisor", 74000, 30, 0, 1,
                     {{6, 0, true}, {14, 1, false}, {12, 1, true}, {2, 1, false}}, 2, 1},
        // 0.28 ÷ 7 = 0.04: nothing to take until the 28.
        DivisionCase{"zero_in_the_ones", 2800, 700, 2, 0, {{28, 2, true}, {0, 2, false}}, 3, 2},
        // 6 ÷ 4 = 1.5: a 0 is written after the 6 to go on.
        DivisionCase{"dividing_on", 60000, 400, 1, 0, {{4, 0, true}, {20, 1, false}, {20, 1, true}, {0, 1, false}},
                     1, 1},
        // 10.8414 ÷ 0.18 = 60.23: the 0 of the quotient brings the 1 down to the 4.
        DivisionCase{"zero_in_the_quotient", 108414, 18, 2, 2,
                     {{108, 1, true}, {41, 3, false}, {36, 3, true}, {54, 4, false}, {54, 4, true}, {0, 4, false}},
                     5, 4},
        // 62.27 ÷ 5.1 = 12 あまり 1.07: the 7 comes down to the remainder.
        DivisionCase{"rest_of_the_dividend_to_the_remainder", 622700, 510, 0, 1,
                     {{51, 0, true}, {112, 1, false}, {102, 1, true}, {107, 2, false}}, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
