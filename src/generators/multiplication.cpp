#include "generators/multiplication.h"

#include <stdexcept>

#include "generators/digit_loops.h"
#include "generators/fill_steps.h"

namespace dotdrill {
namespace {

// Lines per problem and the layout fields that every problem of a category gets.
struct ProductLayout {
  int category;
  std::int32_t lines_per_problem;
  std::int32_t int_digits;
  std::int32_t frac_digits;
  std::int32_t digit_count;
  std::int32_t horiz_length;
};

constexpr ProductLayout kLayouts[] = {
    // category, lines, int_digits, frac_digits, digit_count, horiz_length
    {31, 6, 1, 1, 2, 25},  // □.□ × □.□
    {32, 6, 1, 1, 2, 22},  // □.□ × □
    {38, 6, 1, 1, 2, 22},  // □ × □.□
    {42, 6, 1, 1, 2, 22},  // 0.□ × 0.□
    {33, 6, 1, 1, 2, 25},  // tenths, mixed
    {34, 7, 1, 2, 3, 31},  // □.□□ × □.□□
    {35, 7, 1, 2, 3, 28},  // □.□□ × □.□
    {36, 7, 1, 2, 3, 25},  // □.□□ × □
    {39, 7, 1, 2, 3, 28},  // □.□ × □.□□
    {40, 7, 1, 2, 3, 22},  // □ × □.□□
    {37, 7, 1, 2, 3, 31},  // hundredths, mixed
    {43, 8, 2, 2, 4, 37},  // □□.□□ × □□.□□
};

consteval ProductLayout LayoutOf(int category) {
  for (const ProductLayout& layout : kLayouts)
    if (layout.category == category) return layout;
  throw std::logic_error("no layout for this category");  // a compile error, never thrown
}

// The fill steps of one multiplication category: family and lines first, then each product
// with the category's layout fields, then the shuffle.
class ProductFill {
 public:
  ProductFill(const GeneratorArgs& args, const ProductLayout& layout) : args_(args), layout_(layout) {
    BeginFill(args_, Family::Multiply, layout_.lines_per_problem);
  }

  void Add(std::int32_t factor1, std::int32_t factor2) {
    AddRecord(args_, Problem{factor1, factor2, kMultiply, factor1 * factor2, layout_.int_digits, layout_.frac_digits,
                            layout_.digit_count, 0, layout_.horiz_length});
  }

  void End() { EndFill(args_); }

 private:
  GeneratorArgs args_;
  const ProductLayout layout_;
};

}  // namespace

void GenerateTenthsTimesTenths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(31));
  ForEachDigits({kAnyDigit, kNonZeroDigit, kAnyDigit, kNonZeroDigit},
                [&](int i, int j, int k, int l) { fill.Add(Value(i, j), Value(k, l)); });
  fill.End();
}

void GenerateTenthsTimesWhole(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(32));
  ForEachDigits({kAnyDigit, kNonZeroDigit, kNonZeroDigit},
                [&](int i, int j, int k) { fill.Add(Value(i, j), Value(k, 0)); });
  fill.End();
}

void GenerateWholeTimesTenths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(38));
  ForEachDigits({kNonZeroDigit, kAnyDigit, kNonZeroDigit},
                [&](int i, int k, int l) { fill.Add(Value(i, 0), Value(k, l)); });
  fill.End();
}

void GeneratePureTenthsTimesPureTenths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(42));
  ForEachDigits({kNonZeroDigit, kNonZeroDigit}, [&](int j, int l) { fill.Add(Value(0, j), Value(0, l)); });
  fill.End();
}

void GenerateMixedTenthsMultiplications(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(33));
  ForEachDigits({kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit}, [&](int i, int j, int k, int l) {
    if (i == 0 && j == 0) return;  // the first factor is 0
    if (k == 0 && l == 0) return;  // the second factor is 0
    if (j == 0 && l == 0) return;  // both factors are whole
    fill.Add(Value(i, j), Value(k, l));
  });
  fill.End();
}

void GenerateHundredthsTimesHundredths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(34));
  ForEachDigits(kHundredthsDigitLoops,
                [&](int i, int j, int k, int l, int m, int a) { fill.Add(Value(i, j, m), Value(k, l, a)); });
  fill.End();
}

void GenerateHundredthsTimesTenths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(35));
  ForEachDigits({kAnyDigit, kAnyDigit, kAnyDigit, kNonZeroDigit, kNonZeroDigit},  // i, j, k, l, m
                [&](int i, int j, int k, int l, int m) { fill.Add(Value(i, j, m), Value(k, l)); });
  fill.End();
}

void GenerateHundredthsTimesWhole(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(36));
  ForEachDigits({kAnyDigit, kAnyDigit, kNonZeroDigit, kNonZeroDigit},  // i, j, k, m
                [&](int i, int j, int k, int m) { fill.Add(Value(i, j, m), Value(k, 0)); });
  fill.End();
}

void GenerateTenthsTimesHundredths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(39));
  ForEachDigits({kAnyDigit, kNonZeroDigit, kAnyDigit, kAnyDigit, kNonZeroDigit},  // i, j, k, l, a
                [&](int i, int j, int k, int l, int a) { fill.Add(Value(i, j), Value(k, l, a)); });
  fill.End();
}

void GenerateWholeTimesHundredths(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(40));
  ForEachDigits({kNonZeroDigit, kAnyDigit, kAnyDigit, kNonZeroDigit},  // i, k, l, a
                [&](int i, int k, int l, int a) { fill.Add(Value(i, 0), Value(k, l, a)); });
  fill.End();
}

void GenerateMixedHundredthsMultiplications(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(37));
  ForEachDigits(kSixDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    if (i == 0 && j == 0 && m == 0) return;  // the first factor is 0
    if (k == 0 && l == 0 && a == 0) return;  // the second factor is 0
    if (m == 0 && a == 0) return;            // neither factor has a hundredths digit
    fill.Add(Value(i, j, m), Value(k, l, a));
  });
  fill.End();
}

void GenerateLargeMultiplications(const GeneratorArgs& args) {
  ProductFill fill(args, LayoutOf(43));
  RandomSource& random = args.random;
  ForEachDigits(kSixDigitLoops, [&](int i, int j, int k, int l, int m, int a) {
    // The tens digits of the two integer parts, 0 to 8, drawn for every combination, also for
    // the ones skipped below.
    const std::int32_t b = random.Random(9);
    const std::int32_t c = random.Random(9);
    const std::int32_t factor1 = 1000 * b + Value(i, j, m);
    const std::int32_t factor2 = 1000 * c + Value(k, l, a);
    if (factor1 == 0 || factor2 == 0) return;
    if (j == 0 && m == 0 && l == 0 && a == 0) return;  // neither factor has a decimal part
    fill.Add(factor1, factor2);
  });
  fill.End();
}

}  // namespace dotdrill
