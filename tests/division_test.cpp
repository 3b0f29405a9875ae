// The division categories: the two fixed enumerations with their counts and layout fields, the
// four categories built from random integer parts under every combination of the five limits,
// the runs of 48 and 49 that a rejection ends, and a category that stores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "context/drill_context.h"
#include "generator_test_support.h"
#include "generators/division.h"

namespace dotdrill {
namespace {

using testing::GeneratedStore;

// Digits before the point of a whole number (0 has one).
std::int32_t IntegerDigits(std::int64_t whole) { return static_cast<std::int32_t>(std::to_string(whole).size()); }

// Decimal places of a value held with `scale_digits` decimals (2: hundredths, 4: ten-thousandths).
std::int32_t DecimalPlaces(std::int64_t value, int scale_digits) {
  int places = scale_digits;
  while (places > 0 && value % 10 == 0) {
    value /= 10;
    --places;
  }
  return places;
}

// ---------------------------------------------------------------------------------------------
// 45 and 46: whole-number divisors, always the same problems.

struct FixedCase {
  const char* name;
  Generator generate;
  std::int32_t count;
  std::int32_t divisor_min, divisor_max;     // hundredths, whole numbers only
  std::int32_t dividend_min, dividend_max;   // ten-thousandths
  bool quotient_hundredths;                  // every quotient has a hundredths digit
  std::int32_t int_digits_over_dividend;     // int_digits = this + the dividend's integer digits
  std::int32_t frac_digits, horiz_length;
  Problem last;                              // the problem the loops write last
};
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class FixedDivision : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedDivision, HoldsItsExactlyDivisibleProblemsShuffledWithTheLastOneLast) {
  const FixedCase& c = GetParam();
  Problem after_last;
  const GeneratedStore g = testing::RunFresh(c.generate, 45, 20000, &after_last);
  ASSERT_EQ(g.problems.size(), static_cast<std::size_t>(c.count));
  EXPECT_EQ(g.cursor, 0);
  EXPECT_EQ(g.family, Family::Divide);
  EXPECT_EQ(g.lines_per_problem, 6);
  EXPECT_EQ(after_last, Problem{}) << "the store was not cleared";
  EXPECT_EQ(g.problems.back(), c.last);

  std::int32_t lowest = INT32_MAX, highest = 0;
  std::vector<std::tuple<std::int32_t, std::int32_t>> order;
  for (const Problem& m : g.problems) {
    SCOPED_TRACE(::testing::PrintToString(m));
    ASSERT_EQ(m.op_code, kDivide);
    ASSERT_EQ(m.operand1, m.answer * m.operand2);
    ASSERT_NE(m.operand1 % 10000, 0) << "a whole dividend";
    ASSERT_EQ(m.operand2 % 100, 0);
    ASSERT_GE(m.operand2, c.divisor_min);
    ASSERT_LE(m.operand2, c.divisor_max);
    ASSERT_LT(m.answer, 1000);
    ASSERT_NE(m.answer / 10 % 10, 0) << "the quotient has no tenths";
    ASSERT_EQ(m.answer % 10 != 0, c.quotient_hundredths);
    ASSERT_EQ(m.int_digits, c.int_digits_over_dividend + IntegerDigits(m.operand1 / 10000));
    ASSERT_EQ(m.frac_digits, c.frac_digits);
    ASSERT_EQ(m.extra, 5);
    ASSERT_EQ(m.horiz_length, c.horiz_length);
    lowest = std::min(lowest, m.operand1);
    highest = std::max(highest, m.operand1);
    order.emplace_back(m.answer, m.operand2);
  }
  // 45 keeps digit_count at 2; 46 adds its columns.
  for (const Problem& m : g.problems)
    ASSERT_EQ(m.digit_count, c.frac_digits == 1 ? 2 : m.int_digits + m.frac_digits) << ::testing::PrintToString(m);
  EXPECT_EQ(lowest, c.dividend_min);
  EXPECT_EQ(highest, c.dividend_max);
  std::vector<std::tuple<std::int32_t, std::int32_t>> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a problem occurs twice";
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end() - 1)) << "the store is in enumeration order";

  // Another seed gives the same problems in another order.
  const GeneratedStore again = testing::RunFresh(c.generate, 46);
  std::vector<std::tuple<std::int32_t, std::int32_t>> again_sorted;
  for (const Problem& m : again.problems) again_sorted.emplace_back(m.answer, m.operand2);
  std::sort(again_sorted.begin(), again_sorted.end());
  EXPECT_EQ(again_sorted, sorted);
  EXPECT_NE(again.problems, g.problems);
}

INSTANTIATE_TEST_SUITE_P(Categories, FixedDivision,
                         ::testing::Values(
                             // 0.2 ÷ 2 = 0.1 up to 89.1 ÷ 9 = 9.9; written last: 89.1 ÷ 9.
                             FixedCase{"GenerateTenthsByDigit", GenerateTenthsByDigit, 640, 200, 900, 2000, 891000,
                                       false, 1, 1, 8, Problem{891000, 900, kDivide, 990, 3, 1, 2, 5, 8}},
                             // 1.1 ÷ 10 = 0.11 up to 99.97 ÷ 13 = 7.69; written last: the largest quotient 9.99 with
                             // the one divisor it fits, 10.
                             FixedCase{"GenerateHundredthsByTwoDigits", GenerateHundredthsByTwoDigits, 18261, 1000,
                                       9900, 11000, 999700, true, 2, 2, 10,
                                       Problem{999000, 1000, kDivide, 999, 4, 2, 6, 5, 10}}),
                         [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST(FixedDivision, KnownProblemsAndTheirNeighbours) {
  struct Membership {
    const char* what;
    Generator generate;
    std::int32_t dividend, divisor;
    bool contained;
  };
  const Membership cases[] = {
      {"0.2 ÷ 2", GenerateTenthsByDigit, 2000, 200, true},
      {"12.6 ÷ 3 = 4.2", GenerateTenthsByDigit, 126000, 300, true},
      {"1 ÷ 2: a whole dividend", GenerateTenthsByDigit, 10000, 200, false},
      {"0.1 ÷ 1: divisor 1 is not used", GenerateTenthsByDigit, 1000, 100, false},
      {"12.05 ÷ 25 = 0.482", GenerateHundredthsByTwoDigits, 120500, 2500, false},  // quotient needs thousandths
      {"12.25 ÷ 25 = 0.49", GenerateHundredthsByTwoDigits, 122500, 2500, true},
      {"0.11 ÷ 11 = 0.01: no tenths in the quotient", GenerateHundredthsByTwoDigits, 1100, 1100, false},
      {"1.5 ÷ 10 = 0.15", GenerateHundredthsByTwoDigits, 15000, 1000, true},
      {"99.99 ÷ 99 = 1.01: no tenths in the quotient", GenerateHundredthsByTwoDigits, 999900, 9900, false},
      {"99.97 ÷ 13 = 7.69: the largest dividend", GenerateHundredthsByTwoDigits, 999700, 1300, true},
  };
  std::map<Generator, std::vector<std::tuple<std::int32_t, std::int32_t>>> problems;
  for (const Membership& c : cases) {
    SCOPED_TRACE(c.what);
    auto& list = problems[c.generate];
    if (list.empty())
      for (const Problem& m : testing::RunFresh(c.generate, 7).problems) list.emplace_back(m.operand1, m.operand2);
    EXPECT_EQ(std::find(list.begin(), list.end(), std::make_tuple(c.dividend, c.divisor)) != list.end(), c.contained);
  }
}

// ---------------------------------------------------------------------------------------------
// 47 to 50 under the five limits.

struct Limits {
  bool divisor_tenths, quotient_tenths, divisor_below_ten, quotient_below_ten, divisor_whole;
};

Limits LimitsOf(int mask) {
  return {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0, (mask & 16) != 0};
}

std::string LimitNames(int mask) {
  const char* names[] = {"divisor_tenths", "quotient_tenths", "divisor_below_ten", "quotient_below_ten",
                         "divisor_whole"};
  std::string s;
  for (int bit = 0; bit < 5; ++bit)
    if (mask & (1 << bit)) s += std::string(s.empty() ? "" : "_") + names[bit];
  return s.empty() ? "no_limit" : s;
}

Generator DecimalGenerator(int category) {
  switch (category) {
    case 47: return GenerateDivisionsUntilEven;
    case 48: return GenerateWholeQuotientsWithRemainder;
    case 49: return GenerateTenthsQuotientsWithRemainder;
    default: return GenerateQuotientsRoundedToTenths;
  }
}

// What a decimal category left behind, run on a store filled with leftovers.
struct DecimalRun {
  GeneratedStore g;
  Problem after_last;
  DivisionMode division_mode = DivisionMode::None;
  RemainderMode remainder_mode = RemainderMode::Hidden;
};

// Runs a decimal category under the limits of `mask` with a source seeded with `seed`. The runs
// of one test program share one context, so that the million records are allocated once.
DecimalRun RunDecimal(int category, int mask, std::uint64_t seed) {
  static RandomSource random(0);
  static auto ctx = std::make_unique<DrillContext>(random);
  random = RandomSource(seed);
  testing::FillWithLeftovers(*ctx, 20000);
  ctx->store.count = 17;
  ctx->store.cursor = 5;
  RequestState& r = ctx->request;
  r = RequestState{};
  const Limits limits = LimitsOf(mask);
  r.limit_divisor_tenths = limits.divisor_tenths;
  r.limit_quotient_tenths = limits.quotient_tenths;
  r.limit_divisor_below_ten = limits.divisor_below_ten;
  r.limit_quotient_below_ten = limits.quotient_below_ten;
  r.limit_divisor_whole = limits.divisor_whole;
  // Values no category sets, so that the generator's own show.
  r.division_mode = static_cast<DivisionMode>(9);
  r.remainder_mode = static_cast<RemainderMode>(7);
  DecimalGenerator(category)({ctx->store, ctx->request});
  DecimalRun run;
  run.g = testing::Snapshot(*ctx);
  run.after_last = ctx->store.problems[ctx->store.count + 1];
  run.division_mode = r.division_mode;
  run.remainder_mode = r.remainder_mode;
  return run;
}

std::uint64_t SeedOf(int category, int mask) { return 1000u * category + mask; }

// Checks one stored problem of `category` under `limits`.
void ExpectDecimalProblem(int category, const Limits& limits, const Problem& m) {
  SCOPED_TRACE(::testing::PrintToString(m));
  const std::int64_t dividend = m.operand1, divisor = m.operand2, answer = m.answer;
  ASSERT_EQ(m.op_code, kDivide);
  ASSERT_EQ(m.horiz_length, 15);

  // The divisor: a whole number from 2, or a decimal with tenths; the limits narrow it.
  ASSERT_GT(divisor, 0);
  if (limits.divisor_whole) {
    ASSERT_EQ(divisor % 100, 0);
    ASSERT_GE(divisor, 200);
  } else {
    ASSERT_NE(divisor / 10 % 10, 0) << "a decimal divisor without tenths";
    if (limits.divisor_tenths) { ASSERT_EQ(divisor % 10, 0); }
  }
  if (limits.divisor_below_ten) { ASSERT_LT(divisor, 1000); }
  if (limits.quotient_below_ten) { ASSERT_LT(answer, 1000); }
  ASSERT_LT(dividend, 10000000) << "a dividend of 1000 or more";

  // Layout: the divisor's width class and the columns the dividend and its working take.
  ASSERT_EQ(m.frac_digits, 1 + IntegerDigits(divisor / 100) + (DecimalPlaces(divisor, 2) == 2 ? 1 : 0));
  ASSERT_EQ(m.digit_count, m.int_digits + m.frac_digits);
  const std::int32_t dividend_int = IntegerDigits(dividend / 10000);
  const std::int32_t divisor_places = DecimalPlaces(divisor, 2);

  switch (category) {
    case 47:
      ASSERT_EQ(dividend, answer * divisor);
      ASSERT_NE(dividend % 10000, 0);
      ASSERT_NE(answer / 10 % 10, 0) << "the quotient has no tenths";
      if (limits.quotient_tenths) { ASSERT_EQ(answer % 10, 0); }
      ASSERT_EQ(m.int_digits, dividend_int + DecimalPlaces(answer, 2) + divisor_places);
      ASSERT_EQ(m.extra, 5);
      break;
    case 48:
    case 49: {
      const std::int64_t remainder = m.extra;
      ASSERT_EQ(dividend, answer * divisor + remainder);
      ASSERT_NE(answer * divisor % 10000, 0);
      ASSERT_GE(remainder, 0);
      ASSERT_GE(answer, 200) << "the quotient's integer part is 2 or more";
      if (category == 48) {
        ASSERT_EQ(answer % 100, 0) << "a quotient to the ones place";
        ASSERT_EQ(remainder % 100, 0);
        ASSERT_LT(remainder, 100 * divisor) << "the remainder is not below the divisor";
      } else {
        ASSERT_EQ(answer % 10, 0);
        ASSERT_NE(answer % 100, 0) << "a quotient to the tenths place";
        ASSERT_EQ(remainder % 10, 0);
        if (limits.divisor_whole) { ASSERT_EQ(remainder % 100, 0); }
        ASSERT_LT(remainder, 10 * divisor) << "the remainder is not below a tenth of the divisor";
      }
      ASSERT_EQ(m.int_digits, std::max(dividend_int + DecimalPlaces(answer, 2) + divisor_places,
                                       dividend_int + DecimalPlaces(dividend, 4)));
      break;
    }
    case 50: {
      const std::int64_t exact = dividend / divisor;  // the unrounded quotient, in hundredths
      const std::int64_t excess = dividend - exact * divisor;
      ASSERT_LT(2 * excess, divisor) << "the excess is not below half the divisor";
      ASSERT_NE(exact * divisor % 10000, 0);
      ASSERT_NE(exact % 10, 0) << "the quotient has no hundredths";
      ASSERT_GE(exact / 10 % 10, 1);
      ASSERT_LE(exact / 10 % 10, 8);
      if (limits.divisor_tenths || limits.divisor_whole) { ASSERT_EQ(excess % 10, 0); }
      if (limits.divisor_whole) { ASSERT_EQ(excess % 100, 0); }
      // dividend ÷ divisor in tenths, rounded half up: (10 × dividend / 10000) / (divisor / 100).
      ASSERT_EQ(answer % 10, 0);
      ASSERT_EQ(answer / 10, (2 * dividend + 10 * divisor) / (20 * divisor));
      ASSERT_EQ(m.int_digits, dividend_int + 2 + divisor_places);
      ASSERT_EQ(m.extra, 5);
      break;
    }
  }
}

class DecimalDivision : public ::testing::TestWithParam<int> {};

// Every combination of the five limits, each run with its own seed.
TEST_P(DecimalDivision, EveryProblemKeepsTheLimitsAndTheArithmetic) {
  const int category = GetParam();
  const std::map<int, std::pair<DivisionMode, RemainderMode>> modes = {
      {47, {DivisionMode::UntilEven, RemainderMode::Hidden}},
      {48, {DivisionMode::WholeWithRemainder, RemainderMode::Shown}},
      {49, {DivisionMode::TenthsWithRemainder, RemainderMode::Shown}},
      {50, {DivisionMode::RoundedToTenths, RemainderMode::Hidden}}};
  for (int mask = 0; mask < 32; ++mask) {
    SCOPED_TRACE(LimitNames(mask));
    const Limits limits = LimitsOf(mask);
    const DecimalRun run = RunDecimal(category, mask, SeedOf(category, mask));
    const GeneratedStore& g = run.g;

    EXPECT_EQ(g.cursor, 0);
    EXPECT_EQ(g.family, Family::Divide);
    EXPECT_EQ(g.lines_per_problem, 6);
    EXPECT_EQ(run.division_mode, modes.at(category).first);
    EXPECT_EQ(run.remainder_mode, modes.at(category).second);
    EXPECT_EQ(run.after_last, Problem{}) << "the store was not cleared";

    // A whole quotient times a whole divisor is a whole product: 48 keeps nothing.
    if (category == 48 && limits.divisor_whole) {
      EXPECT_TRUE(g.problems.empty());
    } else if (mask == 0) {
      EXPECT_FALSE(g.problems.empty());
    }
    for (const Problem& m : g.problems) {
      ExpectDecimalProblem(category, limits, m);
      if (HasFatalFailure()) return;  // the first broken problem, with its limits, is enough
    }

    // Only 47 reads the quotient-tenths limit.
    if (category != 47 && limits.quotient_tenths) {
      const DecimalRun without = RunDecimal(category, mask & ~2, SeedOf(category, mask));
      EXPECT_EQ(without.g.problems, g.problems);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Categories, DecimalDivision, ::testing::Values(47, 48, 49, 50),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Image" + std::to_string(info.param) + "Click";
                         });

// In 48 and 49 a rejection ends its run of divisor hundredths digits 0 to 9: the problems kept
// from one run have the hundredths digits 0, 1, … up to some digit. So for every divisor tenths
// digit, no hundredths digit is kept more often than the one before it, and the next run starts
// afresh.
TEST(DecimalDivision, ARejectionEndsItsRunOfHundredthsDigits) {
  for (int category : {48, 49}) {
    for (int mask : {0, 4, 8, 12}) {  // the limits that reject by the random integer parts
      SCOPED_TRACE("Image" + std::to_string(category) + "Click " + LimitNames(mask));
      const GeneratedStore g = RunDecimal(category, mask, SeedOf(category, mask) + 77).g;
      std::int32_t kept[10][10] = {};
      for (const Problem& m : g.problems) ++kept[m.operand2 / 10 % 10][m.operand2 % 10];
      bool beyond_first = false, some_run_cut = false;
      for (int k = 1; k <= 9; ++k) {
        for (int l = 1; l <= 9; ++l) {
          EXPECT_LE(kept[k][l], kept[k][l - 1]) << "divisor tenths " << k << ", hundredths " << l;
          beyond_first |= kept[k][l] > 0;
          some_run_cut |= kept[k][l] < kept[k][l - 1];
        }
      }
      EXPECT_TRUE(beyond_first) << "no run went past its first candidate";
      EXPECT_TRUE(some_run_cut) << "no run was cut short";
    }
  }
}

TEST(DecimalDivision, RemaindersRoundingAndExcessTakeEveryForm) {
  std::map<std::string, int> seen;
  for (int mask = 0; mask < 32; ++mask) {
    for (const Problem& m : RunDecimal(48, mask, SeedOf(48, mask)).g.problems) seen["48 remainder 0"] += m.extra == 0;
    const Limits limits = LimitsOf(mask);
    for (const Problem& m : RunDecimal(49, mask, SeedOf(49, mask)).g.problems) {
      seen["49 remainder 0"] += m.extra == 0;
      if (limits.divisor_whole) {
        seen["49 whole divisor: remainder in tenths"] += m.extra % 1000 == 0 && m.extra != 0;
        seen["49 whole divisor: remainder in hundredths"] += m.extra % 1000 != 0;
      } else if (limits.divisor_tenths) {
        seen["49 tenths divisor: remainder in hundredths"] += m.extra % 100 == 0 && m.extra % 1000 != 0;
        seen["49 tenths divisor: remainder in thousandths"] += m.extra % 100 != 0;
      }
    }
    for (const Problem& m : RunDecimal(50, mask, SeedOf(50, mask)).g.problems) {
      const std::int32_t exact = m.operand1 / m.operand2;
      seen[m.answer > exact ? "50 rounded up" : "50 rounded down"] += 1;
      seen["50 with an excess"] += m.operand1 != exact * m.operand2;
      seen["50 hundredths 5 rounded up"] += exact % 10 == 5 && m.answer == exact + 5;
    }
  }
  for (const char* form : {"48 remainder 0", "49 remainder 0", "49 whole divisor: remainder in tenths",
                           "49 whole divisor: remainder in hundredths", "49 tenths divisor: remainder in hundredths",
                           "49 tenths divisor: remainder in thousandths", "50 rounded up", "50 rounded down",
                           "50 with an excess", "50 hundredths 5 rounded up"})
    EXPECT_GT(seen[form], 0) << form;
}

TEST(DecimalDivision, TheSameSeedGivesTheSameProblems) {
  for (int category : {47, 48, 49, 50}) {
    SCOPED_TRACE("Image" + std::to_string(category) + "Click");
    const GeneratedStore first = RunDecimal(category, 0, 5).g;
    EXPECT_EQ(RunDecimal(category, 0, 5).g.problems, first.problems);
    EXPECT_NE(RunDecimal(category, 0, 6).g.problems, first.problems);
  }
}

// ---------------------------------------------------------------------------------------------
// A category that stores nothing, and the remainder mode between categories.

TEST(DivisionCategories, AnEmptyCategoryAfterAFullOneLeavesACountOfZero) {
  RandomSource random(11);
  DrillContext ctx(random);
  GenerateDivisionsUntilEven({ctx.store, ctx.request});
  ASSERT_GT(ctx.store.count, 0);
  ctx.request.limit_divisor_whole = true;
  GenerateWholeQuotientsWithRemainder({ctx.store, ctx.request});
  EXPECT_EQ(ctx.store.count, 0);
  EXPECT_EQ(ctx.store.cursor, 0);
  EXPECT_EQ(ctx.store.problems[1], Problem{});
  EXPECT_EQ(ctx.request.division_mode, DivisionMode::WholeWithRemainder);
  EXPECT_EQ(ctx.request.remainder_mode, RemainderMode::Shown);
}

TEST(DivisionCategories, EachCategorySetsItsOwnRemainderMode) {
  // A picture click on 48 leaves the remainder mode on without a print run to clear it; the
  // next category must not print remainders that it does not have.
  RandomSource random(12);
  DrillContext ctx(random);
  const Generator order[] = {GenerateWholeQuotientsWithRemainder,  GenerateTenthsByDigit,
                             GenerateTenthsQuotientsWithRemainder, GenerateHundredthsByTwoDigits,
                             GenerateWholeQuotientsWithRemainder,  GenerateDivisionsUntilEven,
                             GenerateTenthsQuotientsWithRemainder, GenerateQuotientsRoundedToTenths};
  const RemainderMode remainder_modes[] = {RemainderMode::Shown, RemainderMode::Hidden, RemainderMode::Shown, RemainderMode::Hidden, RemainderMode::Shown, RemainderMode::Hidden, RemainderMode::Shown, RemainderMode::Hidden};
  const DivisionMode division_modes[] = {DivisionMode::WholeWithRemainder, DivisionMode::UntilEven, DivisionMode::TenthsWithRemainder, DivisionMode::UntilEven, DivisionMode::WholeWithRemainder, DivisionMode::UntilEven, DivisionMode::TenthsWithRemainder, DivisionMode::RoundedToTenths};
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    order[n]({ctx.store, ctx.request});
    EXPECT_EQ(ctx.request.remainder_mode, remainder_modes[n]);
    EXPECT_EQ(ctx.request.division_mode, division_modes[n]);
  }
}

}  // namespace
}  // namespace dotdrill
