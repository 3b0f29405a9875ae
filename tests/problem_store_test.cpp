// The problem store: the length computation, the clear, the shuffle and the printers' read step.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "store/problem_store.h"

namespace dotdrill {
namespace {

// ---- Length computation -------------------------------------------------------------------

struct LengthCase {
  const char* name;
  std::int32_t a, b;
  std::int32_t int_digits_before;  // what the slot held; kept when no size class applies
  std::int32_t int_digits, frac_digits, digit_count, horiz_length;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class LengthComputation : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthComputation, FillsTheFourLayoutFields) {
  const LengthCase& c = GetParam();
  TMondai m{.Operand1 = c.a, .Operand2 = c.b, .OpCode = kAdd, .Answer = 77, .IntDigits = c.int_digits_before,
            .FracDigits = 9, .DigitCount = 9, .Extra = 5, .HorizLength = 99};
  ComputeLengths(m);
  EXPECT_EQ(m.IntDigits, c.int_digits);
  EXPECT_EQ(m.FracDigits, c.frac_digits);
  EXPECT_EQ(m.DigitCount, c.digit_count);
  EXPECT_EQ(m.HorizLength, c.horiz_length);
  // The operands, the operation, the answer and Extra are not the computation's business.
  EXPECT_EQ(m.Operand1, c.a);
  EXPECT_EQ(m.Operand2, c.b);
  EXPECT_EQ(m.OpCode, kAdd);
  EXPECT_EQ(m.Answer, 77);
  EXPECT_EQ(m.Extra, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LengthComputation,
    ::testing::Values(
        // The worked examples.
        LengthCase{"FiveFiftyPlusSixtySeven", 550, 67, 0, 1, 2, 3, 25},
        LengthCase{"OnePointOnePlusZeroPointTwo", 110, 20, 0, 1, 1, 2, 22},
        LengthCase{"BothWhole", 300, 500, 0, 1, 0, 1, 14},
        LengthCase{"TenPlusFiveHundredths", 1000, 5, 0, 2, 2, 4, 24},
        LengthCase{"HundredPlusHalf", 10000, 50, 0, 3, 1, 4, 24},
        // The boundaries of the size classes; a later step overwrites an earlier one.
        LengthCase{"ZeroPlusZero", 0, 0, 0, 1, 0, 1, 14},
        LengthCase{"LargestOneDigit", 999, 0, 0, 1, 2, 3, 21},
        LengthCase{"SmallestTwoDigits", 0, 1000, 0, 2, 0, 2, 17},
        LengthCase{"SecondOperandDecidesThreeDigits", 5, 10000, 0, 3, 2, 5, 27},
        LengthCase{"LargestThreeDigits", 99999, 99999, 0, 3, 2, 5, 40},
        // The fourth size class, for values of 1000.00 and more.
        LengthCase{"SmallestFourDigits", 100000, 1, 0, 4, 2, 6, 30},
        LengthCase{"FourDigitsWithThreeDigits", 123456, 99999, 0, 4, 2, 6, 43},
        LengthCase{"FourDigitsBothWhole", 100000, 999900, 0, 4, 0, 4, 32},
        // Beyond every class the slot keeps its old IntDigits.
        LengthCase{"BeyondTheClassesKeepsIntDigits", 1000000, 5, 7, 7, 2, 9, 30}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// ---- Store fixture ---------------------------------------------------------------------------

// A record whose every field tells it apart from the record of another `n`.
TMondai Marked(std::int32_t n) { return TMondai{n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8}; }

class StoreTest : public ::testing::Test {
 protected:
  void Fill(std::int32_t count) {
    for (std::int32_t k = 1; k <= count; ++k) store.mondai[k] = Marked(k * 10);
    store.MondaiCount = count;
  }
  std::vector<TMondai> Front(std::int32_t n) const {
    return std::vector<TMondai>(store.mondai.begin() + 1, store.mondai.begin() + 1 + n);
  }

  RandomSource random{20240501};
  ProblemStore store{random};
};

TEST_F(StoreTest, LengthComputationActsOnTheRecordAtTheCursor) {
  store.mondai[4] = TMondai{.Operand1 = 550, .Operand2 = 67};
  store.mondai[5] = TMondai{.Operand1 = 550, .Operand2 = 67};
  store.MondaiIndex = 5;
  store.Button11Click();
  EXPECT_EQ(store.mondai[5].HorizLength, 25);
  EXPECT_EQ(store.mondai[4].HorizLength, 0);
}

TEST_F(StoreTest, ClearZeroesEveryRecordAndKeepsTheCursors) {
  for (std::int32_t k = 1; k <= ProblemStore::kCapacity; k += 9973) store.mondai[k] = Marked(k);
  store.mondai[ProblemStore::kCapacity] = Marked(1);
  store.MondaiCount = 12;
  store.MondaiIndex = 7;
  store.StockIndex = 3;

  store.Button9Click();

  const TMondai zero{};
  for (std::int32_t k = 1; k <= ProblemStore::kCapacity; ++k) {
    if (store.mondai[k] != zero) {
      ADD_FAILURE() << "record " << k << " not cleared";
      break;
    }
  }
  EXPECT_EQ(store.MondaiCount, 12);
  EXPECT_EQ(store.MondaiIndex, 7);
  EXPECT_EQ(store.StockIndex, 3);
}

TEST_F(StoreTest, ShuffleOfFewerThanThreeRecordsChangesNothing) {
  for (std::int32_t count : {0, 1, 2}) {
    SCOPED_TRACE("MondaiCount " + std::to_string(count));
    Fill(5);  // records beyond the count must not move either
    store.MondaiCount = count;
    const std::vector<TMondai> before = Front(5);
    for (int round = 0; round < 20; ++round) store.Button10Click();
    EXPECT_EQ(Front(5), before);
  }
}

TEST_F(StoreTest, ShuffleMovesEveryRecordButTheLast) {
  constexpr std::int32_t kCount = 10;
  Fill(kCount + 3);
  store.MondaiCount = kCount;
  const std::vector<TMondai> before = Front(kCount + 3);

  // Which records each position has held over many shuffles.
  std::vector<std::set<std::int32_t>> seen(kCount + 1);
  for (int round = 0; round < 200; ++round) {
    store.Button10Click();
    for (std::int32_t k = 1; k <= kCount; ++k) seen[k].insert(store.mondai[k].Operand1);
    ASSERT_EQ(store.mondai[kCount], before[kCount - 1]) << "the last record moved in round " << round;
  }
  for (std::int32_t k = 1; k < kCount; ++k) {
    SCOPED_TRACE("position " + std::to_string(k));
    // Every position below the last sees every record except the last one.
    EXPECT_EQ(seen[k].size(), static_cast<std::size_t>(kCount - 1));
    EXPECT_FALSE(seen[k].contains(before[kCount - 1].Operand1));
  }
  // Still the same records, whole (all nine fields travel together), and nothing beyond the count moved.
  std::vector<TMondai> after = Front(kCount);
  std::vector<TMondai> expected(before.begin(), before.begin() + kCount);
  auto by_operand = [](const TMondai& x, const TMondai& y) { return x.Operand1 < y.Operand1; };
  std::sort(after.begin(), after.end(), by_operand);
  EXPECT_EQ(after, expected);
  for (std::int32_t k = kCount + 1; k <= kCount + 3; ++k) EXPECT_EQ(store.mondai[k], before[k - 1]);
}

TEST_F(StoreTest, ReadStepWrapsAndReshufflesWhenTheStoreIsUsedUp) {
  // 36 problems, 20 a sheet: the second sheet takes 21..36 and then, after a reshuffle, 1..4.
  Fill(36);
  store.MondaiIndex = 0;
  std::vector<std::int32_t> first_sheet, second_sheet;
  std::set<std::int32_t> problems_before_repeat;
  int reshuffles = 0;
  for (int cell = 0; cell < 20; ++cell) {
    reshuffles += store.NextProblem();
    first_sheet.push_back(store.MondaiIndex);
    problems_before_repeat.insert(store.Current().Operand1);
  }
  EXPECT_EQ(reshuffles, 0);
  std::vector<TMondai> before_reshuffle;
  for (int cell = 0; cell < 20; ++cell) {
    if (cell == 16) before_reshuffle = Front(36);
    const bool reshuffled = store.NextProblem();
    EXPECT_EQ(reshuffled, cell == 16) << "cell " << cell;
    second_sheet.push_back(store.MondaiIndex);
    if (cell < 16) problems_before_repeat.insert(store.Current().Operand1);
  }

  std::vector<std::int32_t> expected_first(20), expected_second;
  std::iota(expected_first.begin(), expected_first.end(), 1);
  for (std::int32_t i = 21; i <= 36; ++i) expected_second.push_back(i);
  for (std::int32_t i = 1; i <= 4; ++i) expected_second.push_back(i);
  EXPECT_EQ(first_sheet, expected_first);
  EXPECT_EQ(second_sheet, expected_second);
  // Every problem is used once before any is repeated, and the wrap really reshuffled.
  EXPECT_EQ(problems_before_repeat.size(), 36u);
  EXPECT_NE(Front(36), before_reshuffle);
  EXPECT_EQ(store.mondai[36], before_reshuffle[35]);
}

}  // namespace
}  // namespace dotdrill
