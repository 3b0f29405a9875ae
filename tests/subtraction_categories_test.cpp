/*
 * Checks the subtraction problem generators, with every operand held as an integer number of
 * hundredths, so 1.2 is 120. For the enumerated categories, a table row pairs a generator with a
 * predicate on its operands; trying the predicate on all pairs below 10.00 gives an expected set
 * that does not depend on the generator's own loops. Further tests pin single problems at the
 * edges of a category, and the composition of the two mixed builds. The large problems are drawn
 * at random, so they are checked by invariants, bounds and a frequency instead of a fixed list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "generator_test_support.h"
#include "generators/subtraction.h"

namespace dotdrill {
namespace {

using testing::Generated;
using testing::GeneratedStore;
using testing::WithComputedLengths;

// Kinds of operand, in hundredths.
bool Whole(int x) { return x % 100 == 0; }
// Leaves out whole numbers: 120 counts, 100 and 0 do not. Together with Whole and WithHundredths
// this puts each non-negative value in exactly one kind.
bool TenthsOnly(int x) { return x % 10 == 0 && x % 100 != 0; }
bool WithHundredths(int x) { return x % 10 != 0; }
// Integer division drops the hundredths first: 340 gives 34, then 4.
int TenthsDigit(int x) { return x / 10 % 10; }

struct Enumerated {
  const char* name;
  Generator generate;
  std::int32_t count;
  std::int32_t frac_digits;
  // One more than frac_digits in each row, because operands below 10 have a single integer digit.
  std::int32_t digit_count;
  std::int32_t horiz_length;
  // The category described by its operands alone (minuend a, subtrahend b, both below 10).
  bool (*shape)(int a, int b);
  // The problem the enumeration writes last, which the shuffle never moves.
  std::int32_t last_minuend;
  // In each row the last pair is the greatest minuend the shape allows, with the greatest
  // subtrahend that goes with it.
  std::int32_t last_subtrahend;
};

// The counts can be worked out by hand. There are 90 tenths-only values below 1000, ten for each
// tenths digit. They form 4005 pairs with a > b, of which 9 * 45 = 405 share a tenths digit,
// leaving 3600 for the first row. Zero counts as Whole, so the rows that subtract a whole number
// need b >= 100 to keep it out.
const Enumerated kEnumerated[] = {
    {"GenerateTenthsMinusTenths", GenerateTenthsMinusTenths, 3600, 1, 2, 22,
     [](int a, int b) { return TenthsOnly(a) && TenthsOnly(b) && a > b && TenthsDigit(a) != TenthsDigit(b); }, 990,
     980},
    {"GenerateTenthsMinusTenthsAcrossOne", GenerateTenthsMinusTenthsAcrossOne, 36, 1, 2, 22,
     [](int a, int b) { return TenthsOnly(a) && a / 100 == 1 && TenthsOnly(b) && b < 100 && a - b < 100; }, 180, 90},
    {"GenerateTenthsMinusWhole", GenerateTenthsMinusWhole, 405, 1, 2, 18,
     [](int a, int b) { return TenthsOnly(a) && Whole(b) && b >= 100 && b <= a; }, 990, 900},
    {"GenerateTenthsMinusTenthsToWhole", GenerateTenthsMinusTenthsToWhole, 495, 1, 2, 22,
     [](int a, int b) { return TenthsOnly(a) && TenthsOnly(b) && TenthsDigit(a) == TenthsDigit(b) && a >= b; }, 990,
     990},
    {"GenerateWholeMinusTenths", GenerateWholeMinusTenths, 405, 1, 2, 18,
     [](int a, int b) { return Whole(a) && a >= 100 && TenthsOnly(b) && b < a; }, 900, 890},
    {"GenerateHundredthsMinusHundredths", GenerateHundredthsMinusHundredths, 405450, 2, 3, 28,
     [](int a, int b) { return WithHundredths(a) && WithHundredths(b) && a >= b; }, 999, 999},
    {"GenerateHundredthsMinusTenths", GenerateHundredthsMinusTenths, 40500, 2, 3, 25,
     [](int a, int b) { return WithHundredths(a) && TenthsOnly(b) && a >= b; }, 999, 990},
    {"GenerateHundredthsMinusWhole", GenerateHundredthsMinusWhole, 4050, 2, 3, 21,
     [](int a, int b) { return WithHundredths(a) && Whole(b) && b >= 100 && b <= a; }, 999, 900},
    {"GenerateTenthsMinusHundredths", GenerateTenthsMinusHundredths, 40500, 2, 3, 25,
     [](int a, int b) { return TenthsOnly(a) && WithHundredths(b) && a >= b; }, 990, 989},
    {"GenerateWholeMinusHundredths", GenerateWholeMinusHundredths, 4050, 2, 3, 21,
     [](int a, int b) { return Whole(a) && WithHundredths(b) && a >= b; }, 900, 899},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Enumerated; a failure then shows the generator's name.
void PrintTo(const Enumerated& row, std::ostream* os) { *os << row.name; }

class EnumeratedSubtraction : public ::testing::TestWithParam<Enumerated> {
 protected:
  const GeneratedStore& store() const { return Generated(GetParam().generate); }
};

TEST_P(EnumeratedSubtraction, CountCursorAndLayoutFields) {
  const Enumerated& row = GetParam();
  const GeneratedStore& g = store();
  ASSERT_EQ(static_cast<std::int32_t>(g.problems.size()), row.count);
  EXPECT_EQ(g.cursor, 0);
  EXPECT_EQ(g.family, Family::AddSub);
  EXPECT_EQ(g.lines_per_problem, 4);
  // The checks in this loop are ASSERTs, so a broken generator stops at its first bad problem
  // instead of reporting up to 405450 of them.
  for (const Problem& m : g.problems) {
    SCOPED_TRACE(::testing::PrintToString(m));
    ASSERT_EQ(m.op_code, kSubtract);
    ASSERT_EQ(m.answer, m.operand1 - m.operand2);
    ASSERT_GE(m.answer, 0);
    ASSERT_EQ(m.int_digits, 1);
    ASSERT_EQ(m.frac_digits, row.frac_digits);
    ASSERT_EQ(m.digit_count, row.digit_count);
    ASSERT_EQ(m.horiz_length, row.horiz_length);
    ASSERT_EQ(m.extra, 0);
  }
}

// The store holds every problem of the shape exactly once, and nothing else.
TEST_P(EnumeratedSubtraction, HoldsExactlyTheShape) {
  const Enumerated& row = GetParam();
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> expected;
  // Ascending loops leave the expected tuples already sorted, which the element-by-element
  // comparison with the sorted keys below relies on.
  for (int a = 0; a < 1000; ++a)
    for (int b = 0; b < 1000; ++b)
      if (row.shape(a, b)) expected.emplace_back(a, b, kSubtract);
  // Tests the table itself: the predicate and the hand-entered count must agree before either is
  // used to judge the store.
  EXPECT_EQ(static_cast<std::int32_t>(expected.size()), row.count);
  EXPECT_EQ(testing::SortedKeys(store().problems), expected);
}

// The loops run in their written order: the last problem they write keeps the last place.
TEST_P(EnumeratedSubtraction, LastProblemWrittenStaysLast) {
  const Enumerated& row = GetParam();
  const Problem& last = store().problems.back();
  EXPECT_EQ(last.operand1, row.last_minuend);
  EXPECT_EQ(last.operand2, row.last_subtrahend);
}

// GoogleTest accepts only unique names of letters, digits and underscores here, so a row's name
// must remain a plain identifier.
INSTANTIATE_TEST_SUITE_P(Categories, EnumeratedSubtraction, ::testing::ValuesIn(kEnumerated),
                         [](const ::testing::TestParamInfo<Enumerated>& info) { return std::string(info.param.name); });

// Returns the first match, or null when the pair is absent. The pointer refers into g.problems, so
// it is good only while that store lives unchanged.
const Problem* Find(const GeneratedStore& g, std::int32_t minuend, std::int32_t subtrahend) {
  auto it = std::find_if(g.problems.begin(), g.problems.end(),
                         [&](const Problem& m) { return m.operand1 == minuend && m.operand2 == subtrahend; });
  return it == g.problems.end() ? nullptr : &*it;
}

TEST(SubtractionCategories, NamedProblemsAreInOrOut) {
  struct Case {
    const char* what;
    Generator generate;
    std::int32_t minuend, subtrahend;
    bool present;
  };
  // The absent cases sit just outside a boundary. 130 - 30 has equal tenths digits, so it belongs
  // to GenerateTenthsMinusTenthsToWhole; 120 - 20 leaves exactly 100, which is not below one.
  const Case cases[] = {
      {"13: 1.2 - 0.5 (borrow)", GenerateTenthsMinusTenths, 120, 50, true},
      {"13: 0.7 - 0.3", GenerateTenthsMinusTenths, 70, 30, true},
      {"13: 0.3 - 0.3", GenerateTenthsMinusTenths, 30, 30, false},
      {"13: 0.3 - 0.7", GenerateTenthsMinusTenths, 30, 70, false},
      {"13: 1.3 - 0.3", GenerateTenthsMinusTenths, 130, 30, false},
      {"14: 1.1 - 0.2", GenerateTenthsMinusTenthsAcrossOne, 110, 20, true},
      {"14: 1.8 - 0.9", GenerateTenthsMinusTenthsAcrossOne, 180, 90, true},
      {"14: 1.2 - 0.2", GenerateTenthsMinusTenthsAcrossOne, 120, 20, false},
      {"16: 0.4 - 0.4", GenerateTenthsMinusTenthsToWhole, 40, 40, true},
      {"16: 3.4 - 1.4", GenerateTenthsMinusTenthsToWhole, 340, 140, true},
      {"19: 0.15 - 0.05", GenerateHundredthsMinusHundredths, 15, 5, true},
      {"19: 0.01 - 0.01", GenerateHundredthsMinusHundredths, 1, 1, true},
      {"23: 1 - 0.01", GenerateWholeMinusHundredths, 100, 1, true},
      {"23: 9 - 8.99", GenerateWholeMinusHundredths, 900, 899, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Problem* m = Find(Generated(c.generate), c.minuend, c.subtrahend);
    EXPECT_EQ(m != nullptr, c.present);
    // Cases that expect absence arrive here with a null pointer.
    if (m != nullptr) {
      EXPECT_EQ(m->answer, c.minuend - c.subtrahend);
    }
  }
}

// A minuend of 110 needs a subtrahend from 20 to 90, eight choices, and each step up loses one,
// until 180 has only 90: 8 + 7 + ... + 1 = 36. 190 has none, since 190 - 90 is already 100.
TEST(SubtractionCategories, Image14SpansFrom1Point1To1Point8) {
  const GeneratedStore& g = Generated(GenerateTenthsMinusTenthsAcrossOne);
  ASSERT_EQ(g.problems.size(), 36u);
  for (const Problem& m : g.problems) {
    EXPECT_GE(m.operand1, 110);
    EXPECT_LE(m.operand1, 180);
    EXPECT_GT(m.answer, 0);
    EXPECT_LT(m.answer, 100);  // every answer is 0.□
  }
}

// A zero answer needs equal operands, so each count is the number of values of that kind below
// 1000: 90 with tenths only, 900 with hundredths. GenerateTenthsMinusTenths has none because equal
// operands share their tenths digit.
TEST(SubtractionCategories, EqualOperandsGiveZeroOnlyWhereAllowed) {
  auto zeros = [](Generator generate) {
    const auto& p = Generated(generate).problems;
    return std::count_if(p.begin(), p.end(), [](const Problem& m) { return m.answer == 0; });
  };
  EXPECT_EQ(zeros(GenerateTenthsMinusTenthsToWhole), 90);
  EXPECT_EQ(zeros(GenerateHundredthsMinusHundredths), 900);
  EXPECT_EQ(zeros(GenerateTenthsMinusTenths), 0);
  const auto& image23 = Generated(GenerateWholeMinusHundredths).problems;
  // Zero is a whole number too, but the smallest subtrahend with hundredths is 1, so it can never
  // be the minuend.
  EXPECT_TRUE(std::none_of(image23.begin(), image23.end(), [](const Problem& m) { return m.operand1 == 0; }));
}

TEST(SubtractionMixed, Image18TakesThirtySixFromEachOfFiveCategories) {
  // The total of 180 is 5 categories times 36.
  testing::ExpectMixedBuild(GenerateMixedTenthsSubtractions,
                            {GenerateTenthsMinusTenths, GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole,
                             GenerateTenthsMinusTenthsToWhole, GenerateWholeMinusTenths},
                            7, 0, 180);
}

TEST(SubtractionMixed, Image24TakesThirtySixFromEachOfTenCategories) {
  testing::ExpectMixedBuild(GenerateMixedSubtractions,
                            {GenerateTenthsMinusTenths, GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole,
                             GenerateTenthsMinusTenthsToWhole, GenerateWholeMinusTenths,
                             GenerateHundredthsMinusHundredths, GenerateHundredthsMinusTenths,
                             GenerateHundredthsMinusWhole, GenerateTenthsMinusHundredths, GenerateWholeMinusHundredths},
                            8, 0, 360);
}

// GenerateLargeSubtractions: up to 1000 problems drawn at random, written in order from slot 1.
class LargeSubtraction : public ::testing::Test {
 protected:
  static GeneratedStore Run(std::uint64_t seed) { return testing::RunFresh(GenerateLargeSubtractions, seed); }
};

TEST_F(LargeSubtraction, ProblemsAreRightAndLaidOutByTheLengthComputation) {
  const GeneratedStore g = Run(11);
  const std::int32_t count = static_cast<std::int32_t>(g.problems.size());
  ASSERT_GT(count, 0);
  ASSERT_LE(count, 1000);
  EXPECT_EQ(g.cursor, count);
  EXPECT_EQ(g.family, Family::AddSub);
  EXPECT_EQ(g.lines_per_problem, 4);
  // Counted so that the four-digit check cannot pass merely because no minuend reached 100000.
  int four_digit_integers = 0;
  for (const Problem& m : g.problems) {
    SCOPED_TRACE(::testing::PrintToString(m));
    ASSERT_EQ(m.op_code, kSubtract);
    ASSERT_EQ(m.answer, m.operand1 - m.operand2);
    ASSERT_GE(m.answer, 1);
    ASSERT_GE(m.operand2, 1);
    // Operand sizes vary here, so no fixed layout values apply; the whole record must equal itself
    // with its lengths recomputed.
    ASSERT_EQ(m, WithComputedLengths(m));
    if (m.operand1 >= 100000) {
      ASSERT_EQ(m.int_digits, 4);
      ++four_digit_integers;
    }
  }
  EXPECT_GT(four_digit_integers, 0) << "the later attempts reach 1000.00";
}

// Slot n was written by attempt t, n <= t <= n + (attempts that wrote nothing); its answer is
// below 100*t plus the largest working value 409.97, and its subtrahend below 80*t plus it. A
// store in any other order breaks these bounds in its early slots.
TEST_F(LargeSubtraction, ProblemsStayInTheOrderWritten) {
  const GeneratedStore g = Run(12);
  const std::int32_t count = static_cast<std::int32_t>(g.problems.size());
  // Rests on 1000 attempts per run, each writing at most one problem.
  const std::int32_t skipped = 1000 - count;
  constexpr std::int32_t kLargestWorkingValue = 100 + 898 + 39999;
  for (std::int32_t n = 1; n <= count; ++n) {
    const Problem& m = g.problems[n - 1];
    // With 990 problems, 10 attempts wrote nothing, so slot 1 came from attempt 11 at the latest
    // and its answer is at most 1100 - 1 + 40997 = 42096.
    const std::int32_t latest_attempt = n + skipped;
    SCOPED_TRACE("slot " + std::to_string(n));
    ASSERT_LE(m.answer, 100 * latest_attempt - 1 + kLargestWorkingValue);
    ASSERT_LE(m.operand2, 80 * latest_attempt - 1 + kLargestWorkingValue);
  }
}

// The first problems of a run come from the first few attempts, so their answers are the
// working value x plus less than 6.00. Of the four draws that give x a value (r = 0, 1, 3, 4),
// only r = 3 adds up to 399.99 and so passes 10.00: about a quarter of these problems.
TEST_F(LargeSubtraction, OnlyOneDrawInFourGivesALargeWorkingValue) {
  // One random source serves all the runs, so each call draws on from the last instead of
  // repeating the same three problems.
  RandomSource random(71);
  auto ctx = std::make_unique<DrillContext>(random);
  constexpr int kRuns = 300;
  constexpr int kSlots = 3;
  // Counts answers from 1600 up: a working value of at most 10.00 plus less than 6.00 cannot get
  // there.
  int large = 0;
  for (int run = 0; run < kRuns; ++run) {
    GenerateLargeSubtractions({ctx->store, ctx->request});
    // Slots in the context's store are numbered from 1, unlike the problems vector used above.
    for (int slot = 1; slot <= kSlots; ++slot)
      if (ctx->store.problems[slot].answer >= 1600) ++large;
  }
  // Of 900 samples about 225 should be large; the limits are 153 and 333. The multiplication must
  // come first, as 17 / 100 alone is 0 in integers.
  EXPECT_GT(large, kRuns * kSlots * 17 / 100);
  EXPECT_LT(large, kRuns * kSlots * 37 / 100);
}

}  // namespace
}  // namespace dotdrill
