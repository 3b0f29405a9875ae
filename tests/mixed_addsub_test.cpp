#include <gtest/gtest.h>

#include <string>

#include "generator_test_support.h"
#include "generators/addition.h"
#include "generators/mixed_addsub.h"
#include "generators/subtraction.h"

namespace dotdrill {
namespace {

using testing::GeneratedStore;

TEST(MixedAddSub, Image26TakesThirtySixFromEachOfNineteenCategories) {
  testing::ExpectMixedBuild(
      GenerateMixedAdditionsAndSubtractions,
      {GenerateTenthsPlusTenths, GenerateTenthsPlusTenthsAcrossOne, GenerateTenthsPlusWhole,
       GenerateTenthsPlusTenthsToWhole, GenerateHundredthsPlusHundredths, GenerateHundredthsPlusTenths,
       GenerateHundredthsPlusWhole, GenerateHundredthsPlusHundredthsToTenths, GenerateHundredthsPlusHundredthsToWhole,
       GenerateTenthsMinusTenths, GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole,
       GenerateTenthsMinusTenthsToWhole, GenerateWholeMinusTenths, GenerateHundredthsMinusHundredths,
       GenerateHundredthsMinusTenths, GenerateHundredthsMinusWhole, GenerateTenthsMinusHundredths,
       GenerateWholeMinusHundredths},
      26, 324, 360);
}

// The largest value the draw rule gives before a growing term: 1.00 + 8.98 + 399.99.
constexpr std::int32_t kLargestDrawn = 100 + 898 + 39999;

// GenerateLargeAdditionsAndSubtractions: 1000 problems drawn at random, each an addition or a subtraction.
class LargeMixed : public ::testing::Test {
 protected:
  static GeneratedStore Run(std::uint64_t seed) {
    return testing::RunFresh(GenerateLargeAdditionsAndSubtractions, seed);
  }
};

TEST_F(LargeMixed, ProblemsAreRightAndLaidOutByTheLengthComputation) {
  const GeneratedStore g = Run(41);
  ASSERT_EQ(g.problems.size(), 1000u);
  EXPECT_EQ(g.cursor, 1000);
  EXPECT_EQ(g.family, Family::AddSub);
  EXPECT_EQ(g.lines_per_problem, 4);
  int additions = 0, subtractions = 0, four_digit_integers = 0;
  for (const Problem& m : g.problems) {
    SCOPED_TRACE(::testing::PrintToString(m));
    ASSERT_TRUE(m.op_code == kAdd || m.op_code == kSubtract);
    // The first operand as drawn: for a subtraction it became the difference.
    std::int32_t drawn = m.operand1;
    if (m.op_code == kAdd) {
      ++additions;
      ASSERT_EQ(m.answer, m.operand1 + m.operand2);
    } else {
      ++subtractions;
      ASSERT_EQ(m.answer, m.operand1 - m.operand2);
      ASSERT_GE(m.operand1, m.operand2 + 2);
      drawn = m.answer;
    }
    ASSERT_GE(drawn, 2);
    ASSERT_GE(m.operand2, 2);
    ASSERT_FALSE(drawn % 100 == 0 && m.operand2 % 100 == 0) << "both operands whole";
    ASSERT_EQ(m, testing::WithComputedLengths(m));
    if (m.operand1 >= 100000) ++four_digit_integers;
  }
  EXPECT_GT(additions, 430);
  EXPECT_GT(subtractions, 430);
  EXPECT_GT(four_digit_integers, 0) << "the later slots reach 1000.00";
}

// Each attempt adds a growing term of at most 100*s - 1 to the first operand and 80*s - 1 to
// the second, on top of a drawn value of at most 409.97, or on top of the value of the attempt
// before when r = 2 keeps it. So after n attempts the first operand is at most
// 409.97 + n*(100*s - 1) hundredths and the second 409.97 + n*(80*s - 1); with one attempt, as
// for nearly every slot, the first is below 100*s + 40997 and the second below 80*s + 40997.
TEST(GrowingOperands, StayWithinTheBoundOfTheirAttempts) {
  int repeated_slots = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    RandomSource random(seed);
    for (std::int32_t s = 1; s <= 1000; ++s) {
      Problem m;
      const std::int32_t n = DrawGrowingOperands(random, s, m);
      SCOPED_TRACE("seed " + std::to_string(seed) + " slot " + std::to_string(s) + " attempts " +
                   std::to_string(n));
      ASSERT_GE(n, 1);
      if (n > 1) ++repeated_slots;
      ASSERT_LE(m.operand1, kLargestDrawn + n * (100 * s - 1));
      ASSERT_LE(m.operand2, kLargestDrawn + n * (80 * s - 1));
      ASSERT_GE(m.operand1, 2);
      ASSERT_GE(m.operand2, 2);
      ASSERT_FALSE(m.operand1 % 100 == 0 && m.operand2 % 100 == 0);
    }
  }
  EXPECT_GT(repeated_slots, 0) << "no slot needed a second attempt; the bound with n > 1 went untested";
}

// A repeat starts from the operands just computed: when r = 2 keeps one, it gets a second
// growing term and can pass the one-attempt bound. Rare (a few slots in a million), so the
// test looks through seeds until it meets one.
TEST(GrowingOperands, ARepeatBuildsOnTheValuesJustComputed) {
  bool passed_one_attempt_bound = false;
  for (std::uint64_t seed = 1; seed <= 5000 && !passed_one_attempt_bound; ++seed) {
    RandomSource random(seed);
    for (std::int32_t s = 1; s <= 1000 && !passed_one_attempt_bound; ++s) {
      Problem m;
      DrawGrowingOperands(random, s, m);
      passed_one_attempt_bound = m.operand1 >= 100 * s + kLargestDrawn || m.operand2 >= 80 * s + kLargestDrawn;
    }
  }
  EXPECT_TRUE(passed_one_attempt_bound);
}

}  // namespace
}  // namespace dotdrill
