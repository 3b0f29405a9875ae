// The addition categories: every enumerating category's problems, count and layout fields, the
// problems the categories are known to contain or exclude, and the category drawn at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "addition_shapes.h"
#include "context/drill_context.h"
#include "generators/addition.h"

namespace dotdrill {
namespace {

using test::AdditionShape;
using test::HasHundredths;
using test::HundredthsDigit;
using test::TenthsDigit;

// What one enumerating category must produce. The number picks the rule in AdditionShape and the
// key in LoopKey, and the layout fields are the same for every problem of the category.
struct AdditionCase {
  const char* name;
  Generator generate;
  int number;
  std::int32_t count;
  std::int32_t int_digits, frac_digits, digit_count, horiz_length;
  std::int32_t last_a, last_b;  // the problem the loops enumerate last
};

// A problem's position in the order of its category's loops, outermost loop first.
std::array<int, 6> LoopKey(int number, std::int32_t a, std::int32_t b) {
  if (number == 8) {
    // The loops run over the decimal x and the whole number y; x + y is written before y + x.
    const bool decimal_first = HasHundredths(a);
    const std::int32_t x = decimal_first ? a : b;
    const std::int32_t y = decimal_first ? b : a;
    // The last used place tells the two orders apart: 0.01 + 1 gives {0, 0, 1, 1, 0, 0} and 1 +
    // 0.01 gives {0, 0, 1, 1, 1, 0}, so the swapped problem follows directly. Keys compare place
    // by place from the left, as std::array does.
    return {x / 100, TenthsDigit(x), y / 100, HundredthsDigit(x), decimal_first ? 0 : 1, 0};
  }
  // Both tenths digits come before either hundredths digit: 9.99 + 9.01 gives {9, 9, 9, 0, 9, 1}.
  // The key must follow the nesting of the loops, or the check for a shuffled store would prove
  // nothing.
  return {a / 100, TenthsDigit(a), b / 100, TenthsDigit(b), HundredthsDigit(a), HundredthsDigit(b)};
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const AdditionCase& c, std::ostream* os) { *os << c.name; }

// Runs its test once for each row of the table below, with the row's name in the test name.
class AdditionCategory : public ::testing::TestWithParam<AdditionCase> {};

TEST_P(AdditionCategory, HoldsExactlyItsProblemsShuffledWithTheLastOneLast) {
  const AdditionCase& c = GetParam();
  // The category number enters the seed, so each category has its own repeatable shuffle: category
  // 1 uses 1001.
  RandomSource random(1000 + c.number);
  DrillContext ctx(random);
  // What an earlier request may have left: a full store and the request of another family.
  std::ranges::fill(ctx.store.problems.Writable(1, ProblemStore::kCapacity), Problem{1, 2, 3, 4, 5, 6, 7, 8, 9});
  // These starting values all differ from the ones expected after the call, so a generator that
  // left one of them alone would fail.
  ctx.store.count = 17;
  ctx.store.cursor = 5;
  ctx.request.family = Family::Divide;
  ctx.request.lines_per_problem = 3;

  c.generate({ctx.store, ctx.request});

  const ProblemStore& s = ctx.store;
  // Stops the test at a wrong count, because the loops below use the expected count as their
  // range.
  ASSERT_EQ(s.count, c.count);
  EXPECT_EQ(s.cursor, 0);
  EXPECT_EQ(s.stock_index, 0);
  EXPECT_EQ(ctx.request.family, Family::AddSub);
  EXPECT_EQ(ctx.request.lines_per_problem, 4);

  std::vector<std::uint64_t> pairs;
  std::vector<std::array<int, 6>> order;
  pairs.reserve(c.count);
  order.reserve(c.count);
  // Records are numbered from 1, and the last one is at the count itself.
  for (std::int32_t k = 1; k <= c.count; ++k) {
    const Problem& m = s.problems[k];
    // The operands are copied from the record, so this comparison covers the operator, the answer
    // and the layout fields; whether the operands belong here is left to AdditionShape.
    const Problem expected{m.operand1, m.operand2, kAdd, m.operand1 + m.operand2, c.int_digits,
                           c.frac_digits, c.digit_count, 0, c.horiz_length};
    ASSERT_EQ(m, expected) << "record " << k;
    ASSERT_EQ(AdditionShape(m.operand1, m.operand2), c.number)
        << "record " << k << ": " << m.operand1 << " + " << m.operand2 << " is not of this category";
    // Packs the two operands into one sortable number, the first in the upper 32 bits and the
    // second in the lower. The cast to an unsigned 32-bit value keeps the second from spilling
    // into the upper half.
    pairs.push_back((static_cast<std::uint64_t>(m.operand1) << 32) | static_cast<std::uint32_t>(m.operand2));
    order.push_back(LoopKey(c.number, m.operand1, m.operand2));
  }
  // Distinct problems of the category's shape, as many as the shape has: all of them.
  std::sort(pairs.begin(), pairs.end());
  // adjacent_find sees only neighbours, so the sort before it is what brings equal pairs together.
  EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end()) << "a problem occurs twice";

  // Shuffled, except that the problem written last keeps the last place.
  EXPECT_EQ(s.problems[c.count].operand1, c.last_a);
  EXPECT_EQ(s.problems[c.count].operand2, c.last_b);
  // The last problem is left out, as it holds the last place in either order. Even the smallest
  // category, with 36 problems, leaves 35 to be out of order.
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end() - 1)) << "the store is in enumeration order";

  // The store was cleared before the problems were written.
  const Problem zero{};
  // The bound includes kCapacity, the last record. The filler written before the call would show
  // in any record that was not cleared.
  for (std::int32_t k = c.count + 1; k <= ProblemStore::kCapacity; ++k) {
    if (s.problems[k] != zero) {
      ADD_FAILURE() << "record " << k << " beyond the count was not cleared";
      // One report is enough; a store that was not cleared would otherwise fail once for each
      // remaining record.
      break;
    }
  }
}

// The counts follow from the digits. There are 90 values with tenths only, 900 with hundredths and
// 9 whole ones. Category 1 has 90 x 90 = 8100 pairs, less 900 with a whole answer and 36 of
// category 2: 7164. Category 6 has 900 x 900 = 810000, less the 90000 whose hundredths add up to
// 10, which categories 9 and 10 share as 81000 and 9000. Categories 3, 7 and 8 count both orders:
// 2 x 90 x 9 = 1620, 2 x 900 x 90 = 162000 and 2 x 900 x 9 = 16200.
INSTANTIATE_TEST_SUITE_P(
    Categories, AdditionCategory,
    ::testing::Values(
        AdditionCase{"GenerateTenthsPlusTenths", GenerateTenthsPlusTenths, 1, 7164, 1, 1, 2, 22, 990, 990},
        AdditionCase{"GenerateTenthsPlusTenthsAcrossOne", GenerateTenthsPlusTenthsAcrossOne, 2, 36, 1, 1, 2, 22, 90,
                     90},
        AdditionCase{"GenerateTenthsPlusWhole", GenerateTenthsPlusWhole, 3, 1620, 1, 1, 2, 18, 990, 900},
        AdditionCase{"GenerateTenthsPlusTenthsToWhole", GenerateTenthsPlusTenthsToWhole, 4, 900, 1, 1, 2, 22, 990, 910},
        AdditionCase{"GenerateHundredthsPlusHundredths", GenerateHundredthsPlusHundredths, 6, 720000, 1, 2, 3, 28, 999,
                     999},
        AdditionCase{"GenerateHundredthsPlusTenths", GenerateHundredthsPlusTenths, 7, 162000, 1, 2, 3, 25, 999, 990},
        AdditionCase{"GenerateHundredthsPlusWhole", GenerateHundredthsPlusWhole, 8, 16200, 1, 2, 3, 21, 900, 999},
        AdditionCase{"GenerateHundredthsPlusHundredthsToTenths", GenerateHundredthsPlusHundredthsToTenths, 9, 81000, 1,
                     2, 3, 28, 999, 991},
        AdditionCase{"GenerateHundredthsPlusHundredthsToWhole", GenerateHundredthsPlusHundredthsToWhole, 10, 9000, 1, 2,
                     3, 28, 999, 901}),
    [](const ::testing::TestParamInfo<AdditionCase>& info) { return std::string(info.param.name); });

// The problems of a category, as (operand1, operand2) pairs with their answers.
std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> ProblemsOf(Generator generate) {
  // The seed affects only the order, which the map discards. A repeated pair would also merge into
  // one entry, so the size of the map counts distinct problems.
  RandomSource random(3);
  DrillContext ctx(random);
  generate({ctx.store, ctx.request});
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> problems;
  for (std::int32_t k = 1; k <= ctx.store.count; ++k) {
    const Problem& m = ctx.store.problems[k];
    problems[{m.operand1, m.operand2}] = m.answer;
  }
  return problems;
}

TEST(AdditionCategories, ContainTheirKnownProblemsAndNotTheNeighbours) {
  struct Membership {
    const char* what;
    int category;
    std::int32_t a, b;
    bool contained;
  };
  const Membership cases[] = {
      {"1.7 + 0.5: carry with an integer part", 1, 170, 50, true},
      {"0.7 + 0.5: carry from 0.□ + 0.□ belongs to category 2", 1, 70, 50, false},
      {"0.3 + 0.7: a whole answer belongs to category 4", 1, 30, 70, false},
      {"0.3 + 0.7 in category 4", 4, 30, 70, true},
      {"0.01 + 1", 8, 1, 100, true},
      {"1 + 0.01", 8, 100, 1, true},
      {"0.01 + 0.1", 7, 1, 10, true},
      {"0.1 + 0.01", 7, 10, 1, true},
      {"0.1 + 0.1: no hundredths", 7, 10, 10, false},
      {"0 + 0.01: no tenths in the first operand", 7, 0, 1, false},
      {"0.99 + 0.01 = 1", 10, 99, 1, true},
  };
  // Holds the categories that the cases name. A case for a category not listed here would look
  // into an empty map, and one that expects false would pass without testing anything.
  const std::map<int, Generator> generators = {{1, GenerateTenthsPlusTenths},
                                               {4, GenerateTenthsPlusTenthsToWhole},
                                               {7, GenerateHundredthsPlusTenths},
                                               {8, GenerateHundredthsPlusWhole},
                                               {10, GenerateHundredthsPlusHundredthsToWhole}};
  std::map<int, std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>> problems;
  // Each category is generated once and shared by its cases, as category 7 alone has 162000
  // problems.
  for (const auto& [number, generate] : generators) problems[number] = ProblemsOf(generate);

  for (const Membership& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(problems[c.category].contains({c.a, c.b}), c.contained);
  }
  // Stored in hundredths: 0.99 + 0.01 is 99 + 1 = 100, which is 1.00.
  EXPECT_EQ(problems[10].at({99, 1}), 100);
  for (const auto& [operands, answer] : problems[10]) ASSERT_EQ(answer % 100, 0) << "an answer with a decimal part";
}

TEST(AdditionCategories, CategoryTwoIsTheThirtySixCarryingTenthsPairs) {
  std::set<std::pair<std::int32_t, std::int32_t>> expected;
  // The first digit j allows j - 1 second digits, from 11 - j to 9: none for 1, one for 2 and
  // eight for 9, so 1 + 2 + ... + 8 = 36.
  for (int j = 1; j <= 9; ++j)
    for (int l = 1; l <= 9; ++l)
      if (j + l >= 11 && j + l <= 18) expected.insert({10 * j, 10 * l});
  // Checks the test's own set before it is used as the measure.
  ASSERT_EQ(expected.size(), 36u);

  std::set<std::pair<std::int32_t, std::int32_t>> actual;
  for (const auto& [operands, answer] : ProblemsOf(GenerateTenthsPlusTenthsAcrossOne)) {
    actual.insert(operands);
    // The smallest carrying sum is 0.2 + 0.9 = 1.1, stored as 110, and the largest 0.9 + 0.9 =
    // 1.8, stored as 180.
    EXPECT_GE(answer, 110);
    EXPECT_LE(answer, 180);
  }
  EXPECT_EQ(actual, expected);
}

TEST(AdditionCategories, BothOrdersOccurEquallyOften) {
  // Categories 3, 7 and 8 write a shape in both orders; 810, 81000 and 8100 problems of each.
  struct Split {
    int category;
    Generator generate;
    bool (*first_kind)(std::int32_t);  // what the first operand is in the first order
    std::size_t each;
  };
  // Category 3 tells a decimal from a whole number, hence the remainder by 100; in 7 and 8 the
  // hundredths digit marks the first order, hence the remainder by 10.
  const Split splits[] = {
      {3, GenerateTenthsPlusWhole, [](std::int32_t a) { return a % 100 != 0; }, 810},
      {7, GenerateHundredthsPlusTenths, [](std::int32_t a) { return a % 10 != 0; }, 81000},
      {8, GenerateHundredthsPlusWhole, [](std::int32_t a) { return a % 10 != 0; }, 8100},
  };
  for (const Split& split : splits) {
    SCOPED_TRACE("category " + std::to_string(split.category));
    const auto problems = ProblemsOf(split.generate);
    std::size_t first = 0, second = 0;
    // The conditional picks one of the two counters itself, not a copy, so the += changes it.
    for (const auto& [operands, answer] : problems) (split.first_kind(operands.first) ? first : second) += 1;
    EXPECT_EQ(first, split.each);
    EXPECT_EQ(second, split.each);
    // Equal totals do not show that the problems pair up, so each one is looked up with its
    // operands swapped.
    if (split.category == 8) {
      for (const auto& [operands, answer] : problems)
        ASSERT_TRUE(problems.contains({operands.second, operands.first}))
            << operands.first << " + " << operands.second << " without its swapped twin";
    }
  }
}

// ---- The category drawn at random -------------------------------------------------------------

TEST(LargeOperandDraw, GivesTheFourKindsOfValue) {
  RandomSource random(8);
  // Negative, while the other kinds give 0 or more, so a value handed back unchanged cannot be
  // mistaken for a drawn one.
  constexpr std::int32_t kKept = -5;
  // A quarter is 25000 draws and the tolerance of kDraws / 50 is 2000, far wider than the chance
  // spread of about 140 for a fair draw in four.
  constexpr int kDraws = 100000;
  int kept = 0, hundredths_below_one = 0, tenths_one_to_ten = 0, large = 0;
  std::int32_t largest = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t v = DrawLargeOperand(random, kKept);
    largest = std::max(largest, v);
    // The order of the tests decides overlaps: 500 counts as tenths even when the large kind drew
    // it, and only what fails the tenths test is counted as large.
    if (v == kKept) ++kept;
    else if (v >= 0 && v <= 99) ++hundredths_below_one;
    else if (v >= 100 && v <= 980 && v % 10 == 0) ++tenths_one_to_ten;
    else if (v >= 100 && v <= 40997) ++large;
    else ADD_FAILURE() << "value out of every range: " << v;
  }
  // One draw in four each; a value of 1.00 to 9.80 in tenths may also come from the large kind.
  EXPECT_NEAR(kept, kDraws / 4, kDraws / 50);
  EXPECT_NEAR(hundredths_below_one, kDraws / 4, kDraws / 50);
  EXPECT_NEAR(tenths_one_to_ten, kDraws / 4, kDraws / 50);
  EXPECT_NEAR(large, kDraws / 4, kDraws / 50);
  // Shows that the large kind reaches close to its upper limit of 40997; the range tests above
  // would also pass if it stayed far below.
  EXPECT_GT(largest, 40000);
}

class LargeIntegerAddition : public ::testing::Test {
 protected:
  // The operands listed in the test belong to this seed, so a new seed, or a change in the number
  // or order of the draws, needs a new list.
  static constexpr std::uint64_t kSeed = 4242;
};

TEST_F(LargeIntegerAddition, HundredProblemsInDrawingOrder) {
  RandomSource random(kSeed);
  DrillContext ctx(random);
  GenerateLargeAdditions({ctx.store, ctx.request});

  const ProblemStore& s = ctx.store;
  EXPECT_EQ(s.count, 100);
  // The cursor ends on the last slot here, while the enumerating categories leave it at 0.
  EXPECT_EQ(s.cursor, 100);
  EXPECT_EQ(ctx.request.family, Family::AddSub);
  EXPECT_EQ(ctx.request.lines_per_problem, 4);

  // The operands this seed gives, in the order drawn (slot, operand1, operand2).
  const std::int32_t drawn[][3] = {{1, 540, 39105}, {2, 5526, 800},   {3, 2227, 280},   {4, 720, 33460},
                                   {5, 2872, 10938}, {6, 22647, 14}, {100, 14, 12447}};
  // Slot 100 is in the list as well as the first six, so a change in the draws anywhere before it
  // is likely to show.
  for (const auto& [slot, a, b] : drawn) {
    EXPECT_EQ(s.problems[slot].operand1, a) << "slot " << slot;
    EXPECT_EQ(s.problems[slot].operand2, b) << "slot " << slot;
  }
  for (std::int32_t slot = 1; slot <= 100; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const Problem& m = s.problems[slot];

    // One whole operand is allowed, as in slot 2 with 55.26 + 8.00; two of them would leave no
    // decimal part to practise.
    EXPECT_FALSE(m.operand1 % 100 == 0 && m.operand2 % 100 == 0) << "two whole operands";
    EXPECT_GE(m.operand1, 2);
    EXPECT_GE(m.operand2, 2);
    EXPECT_EQ(m.op_code, kAdd);
    EXPECT_EQ(m.answer, m.operand1 + m.operand2);
    EXPECT_GE(m.int_digits, 1);
    EXPECT_LE(m.int_digits, 3);
    EXPECT_GE(m.frac_digits, 1);
    EXPECT_LE(m.frac_digits, 2);
    Problem recomputed = m;
    // Works on a copy and compares the whole record, so lengths computed from operands that were
    // replaced later would show as a difference.
    ComputeLengths(recomputed);
    EXPECT_EQ(recomputed, m) << "layout fields not those of the final operands";
  }
}

}  // namespace
}  // namespace dotdrill
