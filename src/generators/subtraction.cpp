/*
 * Enumerates subtraction problems digit by digit, composing operands in hundredths and dropping
 * combinations whose difference would be negative or belong to another shape. An enumeration opens
 * with BeginSubtraction, which clears the store, appends at the store's cursor through Subtract,
 * and closes with EndFill. The mixed builds pass these enumerations to MixCategories as callbacks.
 * The random build bypasses those steps and fills consecutive slots itself, from two working
 * values carried from attempt to attempt.
 */
#include "generators/subtraction.h"

#include "generators/digit_loops.h"
#include "generators/fill_steps.h"
#include "generators/mix_categories.h"

namespace dotdrill {
namespace {

void BeginSubtraction(const GeneratorArgs& args) { BeginFill(args, Family::AddSub, 4); }

void Subtract(const GeneratorArgs& args, std::int32_t minuend, std::int32_t subtrahend) {
  AddAddSub(args, minuend, subtrahend, kSubtract);
}

// Writes minuend − subtrahend when the difference is not negative.
void SubtractIfNotNegative(const GeneratorArgs& args, std::int32_t minuend, std::int32_t subtrahend) {
  if (minuend >= subtrahend) Subtract(args, minuend, subtrahend);
}

// The working value of GenerateLargeSubtractions, redrawn by one draw r in [0, 5); r = 2 keeps `current`.
std::int32_t DrawWorkingValue(RandomSource& random, std::int32_t current) {
  switch (random.Random(5)) {
    case 3: {
      // Gives 1.00 to 409.97; separate statements fix the order of the two draws.
      const std::int32_t base = 100 + random.Random(899);
      return base + random.Random(40000);
    }
    case 4:
      return 100 + random.Random(899);
    case 1:
      // A multiple of ten hundredths, 1.0 to 9.8, so it has no hundredths digit.
      return 10 * (10 + random.Random(89));
    case 0:
      return random.Random(100);
    default:  // 2: keep the value
      return current;
  }
}

}  // namespace

void GenerateTenthsMinusTenths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  ForEachDigits({kAnyDigit, kNonZeroDigit, kAnyDigit, kNonZeroDigit}, [&](int i, int j, int k, int l) {
    if (k > i) return;
    // Equal tenths would leave a whole difference, as in 3.4 − 1.4 = 2.0.
    if (l == j) return;
    // With equal whole digits, a larger tenths digit would go negative, as in 2.3 − 2.5.
    if (k == i && l > j) return;
    Subtract(args, Value(i, j), Value(k, l));
  });
  EndFill(args);
}

// Requiring l > j forces a borrow, as in 1.3 − 0.7 = 0.6. This yields exactly 36 problems, just
// the number MixCategories copies; with fewer it would also copy cleared records.
void GenerateTenthsMinusTenthsAcrossOne(const GeneratorArgs& args) {
  BeginSubtraction(args);
  for (int j = 1; j <= 9; ++j)
    for (int l = 1; l <= 9; ++l)
      if (l > j) Subtract(args, Value(1, j), Value(0, l));
  EndFill(args);
}

void GenerateTenthsMinusWhole(const GeneratorArgs& args) {
  BeginSubtraction(args);
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j)
      for (int k = 1; k <= 9; ++k)
        if (k <= i) Subtract(args, Value(i, j), Value(k, 0));
  EndFill(args);
}

void GenerateTenthsMinusTenthsToWhole(const GeneratorArgs& args) {
  BeginSubtraction(args);
  for (int i = 0; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j)
      for (int k = 0; k <= 9; ++k)
        if (k <= i) Subtract(args, Value(i, j), Value(k, j));  // the same tenths digit
  // k == i is kept, so a difference of 0 occurs, as in 2.4 − 2.4.
  EndFill(args);
}

void GenerateWholeMinusTenths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  for (int i = 1; i <= 9; ++i)
    for (int k = 0; k <= 9; ++k)
      for (int l = 1; l <= 9; ++l)
        if (k < i) Subtract(args, Value(i, 0), Value(k, l));
  // Strictly less, because l is at least 1: 3 − 3.1 would be negative, while 3 − 2.9 leaves 0.1.
  EndFill(args);
}

void GenerateMixedTenthsSubtractions(const GeneratorArgs& args) {
  MixCategories(args, {GenerateTenthsMinusTenths, GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole,
                       GenerateTenthsMinusTenthsToWhole, GenerateWholeMinusTenths});
}

void GenerateHundredthsMinusHundredths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  ForEachDigits(kHundredthsDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    // Equal operands pass the test too, giving a difference of 0.
    SubtractIfNotNegative(args, Value(i, j, m), Value(k, l, a));
  });
  EndFill(args);
}

void GenerateHundredthsMinusTenths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  const DigitRange loops[] = {kAnyDigit, kAnyDigit, kAnyDigit, kNonZeroDigit, kNonZeroDigit};  // i, j, k, l, m
  ForEachDigits(loops, [&](int i, int j, int k, int l, int m) {
    SubtractIfNotNegative(args, Value(i, j, m), Value(k, l));
  });
  EndFill(args);
}

void GenerateHundredthsMinusWhole(const GeneratorArgs& args) {
  BeginSubtraction(args);
  ForEachDigits({kNonZeroDigit, kAnyDigit, kNonZeroDigit, kNonZeroDigit}, [&](int i, int j, int k, int m) {
    // Comparing whole digits suffices, since the minuend's decimals only add to the difference:
    // 3.05 − 3 = 0.05.
    if (k <= i) Subtract(args, Value(i, j, m), Value(k, 0));
  });
  EndFill(args);
}

void GenerateTenthsMinusHundredths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  const DigitRange loops[] = {kAnyDigit, kNonZeroDigit, kAnyDigit, kAnyDigit, kNonZeroDigit};  // i, j, k, l, a
  ForEachDigits(loops, [&](int i, int j, int k, int l, int a) {
    SubtractIfNotNegative(args, Value(i, j), Value(k, l, a));
  });
  EndFill(args);
}

// i = 0 adds nothing, because the subtrahend is at least 0.01.
void GenerateWholeMinusHundredths(const GeneratorArgs& args) {
  BeginSubtraction(args);
  ForEachDigits({kAnyDigit, kAnyDigit, kAnyDigit, kNonZeroDigit}, [&](int i, int k, int l, int a) {
    SubtractIfNotNegative(args, Value(i, 0), Value(k, l, a));
  });
  EndFill(args);
}

void GenerateMixedSubtractions(const GeneratorArgs& args) {
  // The enumerations are listed directly: a nested mix would restart stock_index and overwrite
  // problems already collected.
  MixCategories(args, {GenerateTenthsMinusTenths, GenerateTenthsMinusTenthsAcrossOne, GenerateTenthsMinusWhole,
                       GenerateTenthsMinusTenthsToWhole, GenerateWholeMinusTenths, GenerateHundredthsMinusHundredths,
                       GenerateHundredthsMinusTenths, GenerateHundredthsMinusWhole, GenerateTenthsMinusHundredths,
                       GenerateWholeMinusHundredths});
}

void GenerateLargeSubtractions(const GeneratorArgs& args) {
  args.request.family = Family::AddSub;
  args.request.lines_per_problem = 4;
  ProblemStore& s = args.store;
  RandomSource& random = args.random;
  // WriteProblemAt leaves the cursor on the slot it wrote, so starting at 0 puts the first problem
  // in slot 1, and skipped attempts leave no gaps.
  s.cursor = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  for (std::int32_t t = 1; t <= 1000; ++t) {
    // A fresh seed for every attempt; the attempt number keeps two reseeds within one clock
    // tick apart.
    random.Randomize(static_cast<std::uint64_t>(t));
    x = DrawWorkingValue(random, x);
    y = DrawWorkingValue(random, y);
    // The working values survive a skipped attempt, so a later draw of 2 can still keep them.
    if ((x % 100 == 0 && y % 100 == 0) || x == 0 || y == 0) continue;

    // The drawn difference and subtrahend; the minuend is their sum.
    const std::int32_t difference = random.Random(100 * t) + x;
    const std::int32_t subtrahend = random.Random(80 * t) + y;
    // Adding the subtrahend back keeps the answer positive: difference 730 and subtrahend 250 are
    // stored as 9.80 − 2.50 = 7.30. Without a shuffle, the problems stay in order of their
    // widening ranges.
    WriteProblemAt(args, s.cursor + 1, AddSubProblem(difference + subtrahend, subtrahend, kSubtract));
  }
}

}  // namespace dotdrill
