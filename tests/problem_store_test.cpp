// The problem store: the length computation, the clear, the shuffle and the printers' read step.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bound_check.h"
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
  Problem m{.operand1 = c.a, .operand2 = c.b, .op_code = kAdd, .answer = 77, .int_digits = c.int_digits_before,
            .frac_digits = 9, .digit_count = 9, .extra = 5, .horiz_length = 99};
  ComputeLengths(m);
  EXPECT_EQ(m.int_digits, c.int_digits);
  EXPECT_EQ(m.frac_digits, c.frac_digits);
  EXPECT_EQ(m.digit_count, c.digit_count);
  EXPECT_EQ(m.horiz_length, c.horiz_length);
  // The operands, the operation, the answer and Extra are not the computation's business.
  EXPECT_EQ(m.operand1, c.a);
  EXPECT_EQ(m.operand2, c.b);
  EXPECT_EQ(m.op_code, kAdd);
  EXPECT_EQ(m.answer, 77);
  EXPECT_EQ(m.extra, 5);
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
        // Beyond every class the slot keeps its old int_digits.
        LengthCase{"BeyondTheClassesKeepsIntDigits", 1000000, 5, 7, 7, 2, 9, 30}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// ---- Store fixture ---------------------------------------------------------------------------

// A record whose every field tells it apart from the record of another `n`.
Problem Marked(std::int32_t n) { return Problem{n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8}; }

class StoreTest : public ::testing::Test {
 protected:
  void Fill(std::int32_t count) {
    for (std::int32_t k = 1; k <= count; ++k) store.problems[k] = Marked(k * 10);
    store.count = count;
  }
  std::vector<Problem> Front(std::int32_t n) const {
    return std::vector<Problem>(store.problems.begin() + 1, store.problems.begin() + 1 + n);
  }

  RandomSource random{20240501};
  ProblemStore store{random};
};

TEST_F(StoreTest, LengthComputationActsOnTheRecordAtTheCursor) {
  store.problems[4] = Problem{.operand1 = 550, .operand2 = 67};
  store.problems[5] = Problem{.operand1 = 550, .operand2 = 67};
  store.cursor = 5;
  store.ComputeLengthsAtCursor();
  EXPECT_EQ(store.problems[5].horiz_length, 25);
  EXPECT_EQ(store.problems[4].horiz_length, 0);
}

TEST_F(StoreTest, StockSlotsRunFromOneToTheCapacityAndZeroAllEmptiesThem) {
  store.Stock(1) = Marked(1);
  store.Stock(ProblemStore::kStockCapacity) = Marked(2);
  EXPECT_EQ(store.Stock(ProblemStore::kStockCapacity), Marked(2));
  EXPECT_OUT_OF_RANGE(store.Stock(0));
  EXPECT_OUT_OF_RANGE(store.Stock(ProblemStore::kStockCapacity + 1));
  store.ZeroAll();
  EXPECT_EQ(store.Stock(1), Problem{});
  EXPECT_EQ(store.Stock(ProblemStore::kStockCapacity), Problem{});
}

// The first record in 1..last that is not all zeros, or 0 when there is none.
std::int32_t FirstNonZero(const ProblemStore& store, std::int32_t last = ProblemStore::kCapacity) {
  const Problem zero{};
  for (std::int32_t k = 1; k <= last; ++k)
    if (store.problems[k] != zero) return k;
  return 0;
}

TEST_F(StoreTest, AFreshStoreReadsAsZerosEverywhere) {
  EXPECT_EQ(FirstNonZero(store), 0);
  EXPECT_EQ(std::as_const(store).problems[0], Problem{});
}

TEST_F(StoreTest, RecordsOutsideTheStoreAreRefused) {
  for (std::int32_t i : {-1, ProblemStore::kCapacity + 1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE("index " + std::to_string(i));
    EXPECT_THROW(store.problems[i], std::out_of_range);
    EXPECT_THROW(std::as_const(store).problems[i], std::out_of_range);
  }
  EXPECT_THROW(store.problems.Writable(1, ProblemStore::kCapacity + 1), std::out_of_range);
  EXPECT_THROW(store.problems.Writable(-1, 5), std::out_of_range);
  store.problems[0] = Marked(1);
  store.problems[ProblemStore::kCapacity] = Marked(2);
  EXPECT_EQ(store.problems.Writable(1, ProblemStore::kCapacity).size(), static_cast<std::size_t>(ProblemStore::kCapacity));
}

// However a record was written, a clear zeroes it: the clear must not miss a record above the
// highest one it thinks was written. Records a case never wrote read as zero in any fresh store
// (above), so a case checks the records up to the last one it may have written.
struct ClearCase {
  const char* name;
  void (*write)(ProblemStore&);
  std::int32_t last_written;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class StoreClear : public StoreTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(StoreClear, ZeroesEveryRecordAndKeepsTheCursors) {
  const ClearCase& c = GetParam();
  c.write(store);
  ASSERT_NE(FirstNonZero(store, c.last_written), 0) << "the case wrote nothing";
  store.count = 12;
  store.cursor = 7;
  store.stock_index = 3;

  store.Clear();

  EXPECT_EQ(FirstNonZero(store, c.last_written), 0);
  EXPECT_EQ(store.count, 12);
  EXPECT_EQ(store.cursor, 7);
  EXPECT_EQ(store.stock_index, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, StoreClear,
    ::testing::Values(
        ClearCase{"SpreadOverTheWholeStore",
                  [](ProblemStore& s) {
                    for (std::int32_t k = 1; k <= ProblemStore::kCapacity; k += 9973) s.problems[k] = Marked(k);
                    s.problems[ProblemStore::kCapacity] = Marked(1);
                  },
                  ProblemStore::kCapacity},
        ClearCase{"AFewAtTheFront", [](ProblemStore& s) { for (std::int32_t k = 1; k <= 36; ++k) s.problems[k] = Marked(k); }, 36},
        ClearCase{"ThroughAReferenceKeptAfterTheIndexing",
                  [](ProblemStore& s) {
                    Problem& m = s.problems[4321];
                    s.problems[2] = Marked(2);
                    m.answer = 9;
                  },
                  4321},
        ClearCase{"ThroughAWritableRange",
                  [](ProblemStore& s) { std::ranges::fill(s.problems.Writable(500, 250000), Marked(5)); }, 250000},
        ClearCase{"ByTheCurrentRecord",
                  [](ProblemStore& s) {
                    s.cursor = 80000;
                    s.Current() = Marked(8);
                  },
                  80000},
        ClearCase{"ByTheLengthComputation",
                  [](ProblemStore& s) {
                    s.cursor = 90000;
                    s.ComputeLengthsAtCursor();
                  },
                  90000},
        ClearCase{"ByAShuffleThatMovedRecordsUp",
                  [](ProblemStore& s) {
                    // The only written record sits at 1; the shuffle scatters zeros and it over 1..599.
                    s.problems[1] = Marked(1);
                    s.count = 600;
                    s.Shuffle();
                  },
                  600}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ClearLeavesRecordZeroAndZeroAllClearsIt) {
  store.problems[0] = Marked(1);
  store.problems[10] = Marked(2);
  store.Clear();
  EXPECT_EQ(store.problems[0], Marked(1));
  EXPECT_EQ(store.problems[10], Problem{});

  store.problems[10] = Marked(2);
  store.ZeroAll();
  EXPECT_EQ(store.problems[0], Problem{});
  EXPECT_EQ(store.problems[10], Problem{});
}

TEST_F(StoreTest, ShuffleOfFewerThanThreeRecordsChangesNothing) {
  for (std::int32_t count : {0, 1, 2}) {
    SCOPED_TRACE("count " + std::to_string(count));
    Fill(5);  // records beyond the count must not move either
    store.count = count;
    const std::vector<Problem> before = Front(5);
    for (int round = 0; round < 20; ++round) store.Shuffle();
    EXPECT_EQ(Front(5), before);
  }
}

TEST_F(StoreTest, ShuffleMovesEveryRecordButTheLast) {
  constexpr std::int32_t kCount = 10;
  Fill(kCount + 3);
  store.count = kCount;
  const std::vector<Problem> before = Front(kCount + 3);

  // Which records each position has held over many shuffles.
  std::vector<std::set<std::int32_t>> seen(kCount + 1);
  for (int round = 0; round < 200; ++round) {
    store.Shuffle();
    for (std::int32_t k = 1; k <= kCount; ++k) seen[k].insert(store.problems[k].operand1);
    ASSERT_EQ(store.problems[kCount], before[kCount - 1]) << "the last record moved in round " << round;
  }
  for (std::int32_t k = 1; k < kCount; ++k) {
    SCOPED_TRACE("position " + std::to_string(k));
    // Every position below the last sees every record except the last one.
    EXPECT_EQ(seen[k].size(), static_cast<std::size_t>(kCount - 1));
    EXPECT_FALSE(seen[k].contains(before[kCount - 1].operand1));
  }
  // Still the same records, whole (all nine fields travel together), and nothing beyond the count moved.
  std::vector<Problem> after = Front(kCount);
  std::vector<Problem> expected(before.begin(), before.begin() + kCount);
  auto by_operand = [](const Problem& x, const Problem& y) { return x.operand1 < y.operand1; };
  std::sort(after.begin(), after.end(), by_operand);
  EXPECT_EQ(after, expected);
  for (std::int32_t k = kCount + 1; k <= kCount + 3; ++k) EXPECT_EQ(store.problems[k], before[k - 1]);
}

TEST_F(StoreTest, ReadStepWrapsAndReshufflesWhenTheStoreIsUsedUp) {
  // 36 problems, 20 a sheet: the second sheet takes 21..36 and then, after a reshuffle, 1..4.
  Fill(36);
  store.cursor = 0;
  std::vector<std::int32_t> first_sheet, second_sheet;
  std::set<std::int32_t> problems_before_repeat;
  int reshuffles = 0;
  for (int cell = 0; cell < 20; ++cell) {
    reshuffles += store.NextProblem();
    first_sheet.push_back(store.cursor);
    problems_before_repeat.insert(store.Current().operand1);
  }
  EXPECT_EQ(reshuffles, 0);
  std::vector<Problem> before_reshuffle;
  for (int cell = 0; cell < 20; ++cell) {
    if (cell == 16) before_reshuffle = Front(36);
    const bool reshuffled = store.NextProblem();
    EXPECT_EQ(reshuffled, cell == 16) << "cell " << cell;
    second_sheet.push_back(store.cursor);
    if (cell < 16) problems_before_repeat.insert(store.Current().operand1);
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
  EXPECT_EQ(store.problems[36], before_reshuffle[35]);
}

}  // namespace
}  // namespace dotdrill
