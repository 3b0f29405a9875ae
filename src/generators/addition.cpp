/*
 * Produces addition problems whose operands are integers in hundredths, so 1.25 is 125. An
 * enumeration calls BeginAddition, loops over the digits, passes the operand pairs that meet its
 * condition to Add and closes with EndFill. The conditions look mainly at the last digits and
 * their carry, which keeps sums that come out whole or shorter apart from the rest. The mixed
 * categories hand lists of these generators to MixCategories. The large category instead draws
 * operands at random, retries until a pair fits and writes it to a numbered slot.
 */
#include "generators/addition.h"

#include "generators/digit_loops.h"
#include "generators/fill_steps.h"
#include "generators/mix_categories.h"

namespace dotdrill {
namespace {

void BeginAddition(const GeneratorArgs& args) { BeginFill(args, Family::AddSub, 4); }

void Add(const GeneratorArgs& args, std::int32_t a, std::int32_t b) { AddAddSub(args, a, b, kAdd); }

}  // namespace

void GenerateTenthsPlusTenths(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits({kAnyDigit, kNonZeroDigit, kAnyDigit, kNonZeroDigit}, [&](int i, int j, int k, int l) {
    // Tenths adding to 10 give a whole sum, as in 1.3 + 2.7 = 4.0; GenerateTenthsPlusTenthsToWhole
    // takes those.
    if (j + l == 10) return;
    // Pairs such as 0.7 + 0.5 = 1.2 belong to GenerateTenthsPlusTenthsAcrossOne.
    if (i == 0 && k == 0 && j + l > 10) return;
    Add(args, Value(i, j), Value(k, l));
  });
  EndFill(args);
}

void GenerateTenthsPlusTenthsAcrossOne(const GeneratorArgs& args) {
  BeginAddition(args);
  for (int j = 1; j <= 9; ++j)
    for (int l = 1; l <= 9; ++l)
      if (j + l >= 11) Add(args, Value(0, j), Value(0, l));
  EndFill(args);
}

void GenerateTenthsPlusWhole(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits({kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit}, [&](int i, int j, int k, int l) {
    // The whole operand must not be 0, so 2.5 + 0 is left out. The two cases need opposite values
    // of j, so no combination meets both.
    const bool decimal_plus_whole = j != 0 && l == 0 && k != 0;
    const bool whole_plus_decimal = j == 0 && l != 0 && i != 0;
    if (decimal_plus_whole || whole_plus_decimal) Add(args, Value(i, j), Value(k, l));
  });
  EndFill(args);
}

void GenerateTenthsPlusTenthsToWhole(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits({kAnyDigit, kNonZeroDigit, kAnyDigit, kNonZeroDigit}, [&](int i, int j, int k, int l) {
    if (j + l == 10) Add(args, Value(i, j), Value(k, l));
  });
  EndFill(args);
}

void GenerateMixedTenthsAdditions(const GeneratorArgs& args) {
  MixCategories(args, {GenerateTenthsPlusTenths, GenerateTenthsPlusTenthsAcrossOne, GenerateTenthsPlusWhole,
                       GenerateTenthsPlusTenthsToWhole});
}

void GenerateHundredthsPlusHundredths(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits(kHundredthsDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    // The hundredths digits m and a are the innermost loops, so the operands are i.jm and k.la.
    if (m + a != 10) Add(args, Value(i, j, m), Value(k, l, a));
  });
  EndFill(args);
}

void GenerateHundredthsPlusTenths(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits(kSixDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    const bool hundredths_plus_tenths = m != 0 && a == 0 && l != 0;
    const bool tenths_plus_hundredths = m == 0 && a != 0 && j != 0;
    if (hundredths_plus_tenths || tenths_plus_hundredths) Add(args, Value(i, j, m), Value(k, l, a));
  });
  EndFill(args);
}

void GenerateHundredthsPlusWhole(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits({kAnyDigit, kAnyDigit, kNonZeroDigit, kNonZeroDigit}, [&](int i, int j, int k, int l) {
    const std::int32_t x = Value(i, j, l);  // a decimal whose hundredths digit is l
    const std::int32_t y = Value(k, 0);     // the whole number k
    // x ends in a nonzero digit and y does not, so the two orders are never the same pair.
    Add(args, x, y);
    Add(args, y, x);
  });
  EndFill(args);
}

void GenerateHundredthsPlusHundredthsToTenths(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits(kHundredthsDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    // Hundredths adding to 10 carry 1 into the tenths; with j + l = 9 the sum would then be whole,
    // as in 1.25 + 2.75 = 4.00.
    if (m + a == 10 && j + l != 9) Add(args, Value(i, j, m), Value(k, l, a));
  });
  EndFill(args);
}

void GenerateHundredthsPlusHundredthsToWhole(const GeneratorArgs& args) {
  BeginAddition(args);
  ForEachDigits(kHundredthsDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    // As m and a are 1 to 9, this holds just when m + a = 10 and j + l = 9: 20 + 5 + 70 + 5.
    if (10 * j + m + 10 * l + a == 100) Add(args, Value(i, j, m), Value(k, l, a));
  });
  EndFill(args);
}

// Leaves out GenerateMixedTenthsAdditions, whose four sources are listed singly here, and the
// random GenerateLargeAdditions.
void GenerateMixedAdditions(const GeneratorArgs& args) {
  MixCategories(args, {GenerateTenthsPlusTenths, GenerateTenthsPlusTenthsAcrossOne, GenerateTenthsPlusWhole,
                       GenerateTenthsPlusTenthsToWhole, GenerateHundredthsPlusHundredths, GenerateHundredthsPlusTenths,
                       GenerateHundredthsPlusWhole, GenerateHundredthsPlusHundredthsToTenths,
                       GenerateHundredthsPlusHundredthsToWhole});
}

std::int32_t DrawLargeOperand(RandomSource& random, std::int32_t current) {
  switch (random.Random(4)) {
    case 3: {
      // Two statements fix the order of the draws; within a single sum C++ leaves it unspecified,
      // and the same random sequence could give another value.
      const std::int32_t base = 100 + random.Random(899);
      return base + random.Random(40000);
    }
    case 1:
      return 10 * (10 + random.Random(89));
    case 0:
      return random.Random(100);
    default:  // 2: keep the value
      return current;
  }
}

void GenerateLargeAdditions(const GeneratorArgs& args) {
  args.request.family = Family::AddSub;
  args.request.lines_per_problem = 4;
  RandomSource& random = args.random;
  for (std::int32_t slot = 1; slot <= 100; ++slot) {
    // Each slot's draws start from 0, so that a kept value (r = 2) on the first attempt is 0
    // and the category never depends on what an earlier category left in the store.
    std::int32_t a = 0;
    std::int32_t b = 0;
    // A rejected pair is drawn again as a whole, but a kept value now comes from the failed
    // attempt: after a = 250 and b = 0, a may stay 250. Two whole numbers are rejected, and so is
    // an operand below 0.02.
    do {
      a = DrawLargeOperand(random, a);
      b = DrawLargeOperand(random, b);
    } while ((a % 100 == 0 && b % 100 == 0) || a < 2 || b < 2);
    WriteProblemAt(args, slot, AddSubProblem(a, b, kAdd));
  }
}

}  // namespace dotdrill
