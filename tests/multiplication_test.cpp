// The multiplication categories: each enumeration holds exactly the problems of its shape with
// its constant layout fields, shuffled, after a store an earlier request left full; the named
// problems of each shape; the two mixed categories as the union of their single shapes; and the
// category whose tens digits are drawn at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generator_test_support.h"
#include "generators/multiplication.h"

namespace dotdrill {
namespace {

using testing::Generated;
using testing::GeneratedStore;

// Kinds of factor below 10, in hundredths.
bool WholeOneToNine(int x) { return x % 100 == 0 && x >= 100 && x <= 900; }
bool TenthsOnly(int x) { return x % 10 == 0 && x % 100 != 0; }
bool WithHundredths(int x) { return x % 10 != 0; }
int TenthsDigit(int x) { return x / 10 % 10; }
int HundredthsDigit(int x) { return x % 10; }

struct Enumerated {
  const char* name;
  Generator generate;
  std::int32_t count;
  std::int32_t lines_per_problem;
  std::int32_t int_digits, frac_digits, digit_count, horiz_length;
  // The category described by its factors alone (both below 10).
  bool (*shape)(int a, int b);
  // The problem the enumeration writes last, which the shuffle never moves.
  std::int32_t last_a, last_b;
};

const Enumerated kEnumerated[] = {
    {"GenerateTenthsTimesTenths", GenerateTenthsTimesTenths, 8100, 6, 1, 1, 2, 25,
     [](int a, int b) { return TenthsOnly(a) && TenthsOnly(b); }, 990, 990},
    {"GenerateTenthsTimesWhole", GenerateTenthsTimesWhole, 810, 6, 1, 1, 2, 22,
     [](int a, int b) { return TenthsOnly(a) && WholeOneToNine(b); }, 990, 900},
    {"GenerateWholeTimesTenths", GenerateWholeTimesTenths, 810, 6, 1, 1, 2, 22,
     [](int a, int b) { return WholeOneToNine(a) && TenthsOnly(b); }, 900, 990},
    {"GeneratePureTenthsTimesPureTenths", GeneratePureTenthsTimesPureTenths, 81, 6, 1, 1, 2, 22,
     [](int a, int b) { return TenthsOnly(a) && a < 100 && TenthsOnly(b) && b < 100; }, 90, 90},
    {"GenerateMixedTenthsMultiplications", GenerateMixedTenthsMultiplications, 9720, 6, 1, 1, 2, 25,
     [](int a, int b) { return a % 10 == 0 && b % 10 == 0 && a != 0 && b != 0 && (TenthsOnly(a) || TenthsOnly(b)); },
     990, 990},
    {"GenerateHundredthsTimesHundredths", GenerateHundredthsTimesHundredths, 810000, 7, 1, 2, 3, 31,
     [](int a, int b) { return WithHundredths(a) && WithHundredths(b); }, 999, 999},
    {"GenerateHundredthsTimesTenths", GenerateHundredthsTimesTenths, 81000, 7, 1, 2, 3, 28,
     [](int a, int b) { return WithHundredths(a) && TenthsOnly(b); }, 999, 990},
    {"GenerateHundredthsTimesWhole", GenerateHundredthsTimesWhole, 8100, 7, 1, 2, 3, 25,
     [](int a, int b) { return WithHundredths(a) && WholeOneToNine(b); }, 999, 900},
    {"GenerateTenthsTimesHundredths", GenerateTenthsTimesHundredths, 81000, 7, 1, 2, 3, 28,
     [](int a, int b) { return TenthsOnly(a) && WithHundredths(b); }, 990, 999},
    {"GenerateWholeTimesHundredths", GenerateWholeTimesHundredths, 8100, 7, 1, 2, 3, 22,
     [](int a, int b) { return WholeOneToNine(a) && WithHundredths(b); }, 900, 999},
    {"GenerateMixedHundredthsMultiplications", GenerateMixedHundredthsMultiplications, 988200, 7, 1, 2, 3, 31,
     [](int a, int b) { return a != 0 && b != 0 && (WithHundredths(a) || WithHundredths(b)); }, 999, 999},
};

void PrintTo(const Enumerated& row, std::ostream* os) { *os << row.name; }

// A problem's position in the order of the loops, outermost first: every category loops over
// the digits it uses in the order i, j, k, l, m, a.
std::array<int, 6> LoopKey(std::int32_t a, std::int32_t b) {
  return {a / 100, TenthsDigit(a), b / 100, TenthsDigit(b), HundredthsDigit(a), HundredthsDigit(b)};
}

class EnumeratedMultiplication : public ::testing::TestWithParam<Enumerated> {};

TEST_P(EnumeratedMultiplication, HoldsExactlyItsShapeShuffledWithTheLastOneLast) {
  const Enumerated& row = GetParam();
  RandomSource random(row.count);
  auto ctx = std::make_unique<DrillContext>(random);
  // What an earlier request may have left: a full store and the request of another family.
  std::ranges::fill(ctx->store.problems.Writable(1, ProblemStore::kCapacity), Problem{1, 2, 3, 4, 5, 6, 7, 8, 9});
  ctx->store.count = 17;
  ctx->store.cursor = 5;
  ctx->request.family = Family::Divide;
  ctx->request.lines_per_problem = 3;

  row.generate({ctx->store, ctx->request});

  const GeneratedStore g = testing::Snapshot(*ctx);
  ASSERT_EQ(static_cast<std::int32_t>(g.problems.size()), row.count);
  EXPECT_EQ(g.cursor, 0);
  EXPECT_EQ(g.stock_index, 0);
  EXPECT_EQ(g.family, Family::Multiply);
  EXPECT_EQ(g.lines_per_problem, row.lines_per_problem);

  std::vector<std::array<int, 6>> order;
  order.reserve(g.problems.size());
  for (const Problem& m : g.problems) {
    const Problem expected{m.operand1, m.operand2, kMultiply, m.operand1 * m.operand2, row.int_digits,
                           row.frac_digits, row.digit_count, 0, row.horiz_length};
    ASSERT_EQ(m, expected);
    order.push_back(LoopKey(m.operand1, m.operand2));
  }

  // Every problem of the shape once, and nothing else.
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> expected;
  for (int a = 0; a < 1000; ++a)
    for (int b = 0; b < 1000; ++b)
      if (row.shape(a, b)) expected.emplace_back(a, b, kMultiply);
  EXPECT_EQ(static_cast<std::int32_t>(expected.size()), row.count);
  EXPECT_EQ(testing::SortedKeys(g.problems), expected);

  // Shuffled, except that the problem written last keeps the last place.
  EXPECT_EQ(g.problems.back().operand1, row.last_a);
  EXPECT_EQ(g.problems.back().operand2, row.last_b);
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end() - 1)) << "the store is in enumeration order";

  // The store was cleared before the problems were written.
  const auto& all = ctx->store.problems;
  const auto left = std::find_if(all.begin() + 1 + row.count, all.end(), [](const Problem& m) { return m != Problem{}; });
  EXPECT_EQ(left, all.end()) << "record " << (left - all.begin()) << " beyond the count was not cleared";
}

INSTANTIATE_TEST_SUITE_P(Categories, EnumeratedMultiplication, ::testing::ValuesIn(kEnumerated),
                         [](const ::testing::TestParamInfo<Enumerated>& info) { return std::string(info.param.name); });

const Problem* Find(const GeneratedStore& g, std::int32_t a, std::int32_t b) {
  auto it = std::find_if(g.problems.begin(), g.problems.end(),
                         [&](const Problem& m) { return m.operand1 == a && m.operand2 == b; });
  return it == g.problems.end() ? nullptr : &*it;
}

TEST(MultiplicationCategories, NamedProblemsAreInOrOut) {
  struct Case {
    const char* what;
    Generator generate;
    std::int32_t a, b;
    bool present;
    std::int32_t answer;  // in ten-thousandths, when present
  };
  const Case cases[] = {
      {"42: 0.1 x 0.1 = 0.01", GeneratePureTenthsTimesPureTenths, 10, 10, true, 100},
      {"42: 0.9 x 0.9 = 0.81", GeneratePureTenthsTimesPureTenths, 90, 90, true, 8100},
      {"42: 1.1 x 0.1", GeneratePureTenthsTimesPureTenths, 110, 10, false, 0},
      {"32: 0.5 x 3 = 1.5", GenerateTenthsTimesWhole, 50, 300, true, 15000},
      {"32: 3 x 0.5 belongs to 38", GenerateTenthsTimesWhole, 300, 50, false, 0},
      {"38: 3 x 0.5 = 1.5", GenerateWholeTimesTenths, 300, 50, true, 15000},
      {"33: 0.5 x 3", GenerateMixedTenthsMultiplications, 50, 300, true, 15000},
      {"33: 3 x 0.5", GenerateMixedTenthsMultiplications, 300, 50, true, 15000},
      {"33: 3 x 5, both whole", GenerateMixedTenthsMultiplications, 300, 500, false, 0},
      {"33: 0 x 0.5", GenerateMixedTenthsMultiplications, 0, 50, false, 0},
      {"33: 0.5 x 0", GenerateMixedTenthsMultiplications, 50, 0, false, 0},
      {"34: 9.99 x 9.99 = 99.8001", GenerateHundredthsTimesHundredths, 999, 999, true, 998001},
      {"36: 0.01 x 9 = 0.09", GenerateHundredthsTimesWhole, 1, 900, true, 900},
      {"40: 1 x 0.01", GenerateWholeTimesHundredths, 100, 1, true, 100},
      {"37: 0.01 x 0.1 = 0.001", GenerateMixedHundredthsMultiplications, 1, 10, true, 10},
      {"37: 0.1 x 0.1, no hundredths", GenerateMixedHundredthsMultiplications, 10, 10, false, 0},
      {"37: 2 x 3", GenerateMixedHundredthsMultiplications, 200, 300, false, 0},
      {"37: 0 x 0.01", GenerateMixedHundredthsMultiplications, 0, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Problem* m = Find(Generated(c.generate), c.a, c.b);
    EXPECT_EQ(m != nullptr, c.present);
    if (m != nullptr) {
      EXPECT_EQ(m->answer, c.answer);
    }
  }
}

// The mixed categories (総合) are enumerations of their own, and hold exactly the problems of
// their single shapes together, each once.
TEST(MultiplicationCategories, MixedCategoriesAreTheUnionOfTheirShapes) {
  struct Union {
    const char* name;
    Generator mixed;
    std::vector<Generator> parts;
  };
  const Union unions[] = {
      {"GenerateMixedTenthsMultiplications",
       GenerateMixedTenthsMultiplications,
       {GenerateTenthsTimesTenths, GenerateTenthsTimesWhole, GenerateWholeTimesTenths}},
      {"GenerateMixedHundredthsMultiplications",
       GenerateMixedHundredthsMultiplications,
       {GenerateHundredthsTimesHundredths, GenerateHundredthsTimesTenths, GenerateHundredthsTimesWhole,
        GenerateTenthsTimesHundredths, GenerateWholeTimesHundredths}},
  };
  for (const Union& u : unions) {
    SCOPED_TRACE(u.name);
    std::vector<Problem> together;
    for (Generator part : u.parts) {
      const auto& p = Generated(part).problems;
      together.insert(together.end(), p.begin(), p.end());
    }
    EXPECT_EQ(testing::SortedKeys(Generated(u.mixed).problems), testing::SortedKeys(together));
  }
}

// ---- Two-digit integer parts, tens digits drawn at random ----------------------------------

class TwoDigitMultiplication : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 4343;
  static constexpr std::int32_t kCombinations = 1000000;
  static constexpr std::int32_t kAlwaysSkipped = 100;  // j, m, l and a all 0
  static constexpr std::int32_t kFewest = 997920;

  static const GeneratedStore& Store() {
    static const GeneratedStore g = testing::RunFresh(GenerateLargeMultiplications, kSeed);
    return g;
  }
};

TEST_F(TwoDigitMultiplication, NoZeroFactorNoTwoWholeFactorsEveryFactorBelowNinety) {
  const GeneratedStore& g = Store();
  const std::int32_t count = static_cast<std::int32_t>(g.problems.size());
  EXPECT_GE(count, kFewest);
  EXPECT_LE(count, kCombinations - kAlwaysSkipped);
  EXPECT_LT(count, kCombinations - kAlwaysSkipped) << "no zero factor was drawn and skipped";
  EXPECT_EQ(g.cursor, 0);
  EXPECT_EQ(g.family, Family::Multiply);
  EXPECT_EQ(g.lines_per_problem, 8);

  std::set<int> tens1, tens2;
  std::vector<std::int32_t> units;  // the digits below the tens, which the loops enumerate
  units.reserve(g.problems.size());
  for (const Problem& m : g.problems) {
    const Problem expected{m.operand1, m.operand2, kMultiply, m.operand1 * m.operand2, 2, 2, 4, 0, 37};
    ASSERT_EQ(m, expected);
    ASSERT_GT(m.operand1, 0);
    ASSERT_GT(m.operand2, 0);
    ASSERT_LT(m.operand1, 9000);
    ASSERT_LT(m.operand2, 9000);
    ASSERT_FALSE(m.operand1 % 100 == 0 && m.operand2 % 100 == 0) << m.operand1 << " x " << m.operand2;
    tens1.insert(m.operand1 / 1000);
    tens2.insert(m.operand2 / 1000);
    units.push_back(m.operand1 % 1000 * 1000 + m.operand2 % 1000);
  }
  const std::set<int> all_tens = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(tens1, all_tens);
  EXPECT_EQ(tens2, all_tens);
  // Each combination of the loops at most once.
  std::sort(units.begin(), units.end());
  EXPECT_EQ(std::adjacent_find(units.begin(), units.end()), units.end());
}

// The tens digits come from the run's random source: b then c for every combination of the
// six loops, skipped or not. Replaying the draws on a source with the same seed gives the
// same problems, and the last combination, 9.99 x 9.99 with its tens digits, stays last.
TEST_F(TwoDigitMultiplication, TensDigitsAreTheDrawsOfTheSeededSource) {
  RandomSource replay(kSeed);
  std::vector<Problem> expected;
  for (int i = 0; i <= 9; ++i)
    for (int j = 0; j <= 9; ++j)
      for (int k = 0; k <= 9; ++k)
        for (int l = 0; l <= 9; ++l)
          for (int m = 0; m <= 9; ++m)
            for (int a = 0; a <= 9; ++a) {
              const std::int32_t b = replay.Random(9);
              const std::int32_t c = replay.Random(9);
              const std::int32_t x = 1000 * b + 100 * i + 10 * j + m;
              const std::int32_t y = 1000 * c + 100 * k + 10 * l + a;
              if (x != 0 && y != 0 && (j != 0 || m != 0 || l != 0 || a != 0))
                expected.push_back({x, y, kMultiply, x * y, 2, 2, 4, 0, 37});
            }
  const GeneratedStore& g = Store();
  ASSERT_EQ(g.problems.size(), expected.size());
  EXPECT_EQ(g.problems.back(), expected.back());
  EXPECT_EQ(testing::SortedKeys(g.problems), testing::SortedKeys(expected));
}

TEST_F(TwoDigitMultiplication, ASeedReproducesTheStoreAndTheStoreIsClearedFirst) {
  Problem after_last;
  const GeneratedStore again =
      testing::RunFresh(GenerateLargeMultiplications, kSeed, ProblemStore::kCapacity, &after_last);
  EXPECT_EQ(again.problems, Store().problems);
  EXPECT_EQ(after_last, Problem{}) << "a leftover survived beyond the count";

  const GeneratedStore other = testing::RunFresh(GenerateLargeMultiplications, kSeed + 1);
  EXPECT_NE(testing::SortedKeys(other.problems), testing::SortedKeys(Store().problems));
}

}  // namespace
}  // namespace dotdrill
