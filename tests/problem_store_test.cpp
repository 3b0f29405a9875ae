// The problem store: the length computation, the clear, the shuffle and the sheet layouts' read step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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


// ---- Shuffled orders -------------------------------------------------------------------------

// The orders the shuffle leaves are part of every sheet a seed reproduces: each case runs a
// sequence of fills, shuffles and clears on a seeded store and compares a digest of all nine
// fields of records 1..last, and the next draw of the random source, with the values the swap
// loop over whole records gave. The records are read twice: one by one through the store's
// read-only view, and as one block.
std::uint64_t Digest(std::uint64_t h, std::int32_t v) {
  for (int b = 0; b < 4; ++b) h = (h ^ ((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xffu)) * 0x100000001b3ull;
  return h;
}

void FillFrom(ProblemStore& s, std::int32_t first, std::int32_t last) {
  for (std::int32_t k = first; k <= last; ++k) s.problems[k] = Marked(k * 10);
}

struct OrderCase {
  const char* name;
  std::uint64_t seed;
  void (*run)(ProblemStore&);
  std::int32_t last;
  std::uint64_t digest;
  std::int32_t next_draw;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ShuffledOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ShuffledOrder, IsTheSameForTheSameSeed) {
  const OrderCase& c = GetParam();
  RandomSource random(c.seed);
  ProblemStore store(random);
  c.run(store);
  std::uint64_t one_by_one = 0xcbf29ce484222325ull;
  for (std::int32_t k = 1; k <= c.last; ++k)
    for (std::int32_t v : std::as_const(store).problems[k].Fields()) one_by_one = Digest(one_by_one, v);
  std::uint64_t block = 0xcbf29ce484222325ull;
  for (const Problem* m = store.problems.begin() + 1; m != store.problems.begin() + 1 + c.last; ++m)
    for (std::int32_t v : m->Fields()) block = Digest(block, v);
  const std::int32_t next_draw = random.Random(1 << 30);
  EXPECT_EQ(one_by_one, c.digest);
  EXPECT_EQ(block, c.digest);
  EXPECT_EQ(next_draw, c.next_draw);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShuffledOrder,
    ::testing::Values(
        OrderCase{"ThirtySixOfAMixedBuild", 1,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 36);
                    s.count = 36;
                    s.Shuffle();
                  },
                  36, 0x63a512d1d8a4e689ull, 1059508423},
        OrderCase{"TheLargestEnumeration", 7,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 720000);
                    s.count = 720000;
                    s.Shuffle();
                  },
                  720000, 0x5854a7a18acd4289ull, 935241600},
        OrderCase{"TwiceWithoutAReadBetween", 11,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 5000);
                    s.count = 5000;
                    s.Shuffle();
                    s.Shuffle();
                  },
                  5000, 0x11988458f9d57a12ull, 295928650},
        OrderCase{"FewThenMoreThenFew", 12,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 3000);
                    s.count = 100;
                    s.Shuffle();
                    s.count = 3000;
                    s.Shuffle();
                    s.count = 40;
                    s.Shuffle();
                  },
                  3000, 0x3302b1336db4aa56ull, 661629776},
        OrderCase{"ReadAndWrittenBetweenShuffles", 13,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 2000);
                    s.count = 2000;
                    s.Shuffle();
                    s.cursor = 17;
                    s.Current().extra = -5;
                    s.Shuffle();
                    s.problems[2500] = Marked(-1);
                    s.count = 2500;
                    s.Shuffle();
                  },
                  2600, 0xb9838d4eebe25b60ull, 559029479},
        OrderCase{"ZerosOfAClearScatteredOverTheFront", 14,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 4000);
                    s.count = 4000;
                    s.Shuffle();
                    s.Clear();
                    FillFrom(s, 1, 30);
                    s.count = 600;
                    s.Shuffle();
                  },
                  4000, 0xd738c301a014f57bull, 356633198},
        OrderCase{"RefilledAfterAClearUnderAPendingShuffle", 15,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 9000);
                    s.count = 9000;
                    s.Shuffle();
                    s.Clear();
                    FillFrom(s, 1, 300);
                    s.count = 300;
                    s.Shuffle();
                  },
                  9000, 0xb00d4ae084528f5full, 719815209},
        OrderCase{"TheReadStepWrappingTwice", 16,
                  [](ProblemStore& s) {
                    FillFrom(s, 1, 50);
                    s.count = 50;
                    s.cursor = 0;
                    for (int cell = 0; cell < 130; ++cell) {
                      s.NextProblem();
                      s.Current().extra += cell;
                    }
                  },
                  50, 0x2d4c925258deade2ull, 345995882}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
