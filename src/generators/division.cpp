#include "generators/division.h"

#include <algorithm>

#include "generators/fill_steps.h"

namespace dotdrill {
namespace {

constexpr std::int32_t kDivisionLines = 6;
constexpr std::int32_t kDecimalHorizLength = 15;  // categories 47 to 50

// Sets the sheet's modes from the category's row of kDivisionKinds, then the fill steps' start.
void BeginDivision(const GeneratorArgs& args, int category) {
  for (const DivisionKind& kind : kDivisionKinds) {
    if (kind.category != category) continue;
    args.request.division_mode = kind.division_mode;
    args.request.remainder_mode = kind.remainder_mode;
  }
  BeginFill(args, Family::Divide, kDivisionLines);
}

// Integer digit places of a dividend in ten-thousandths: 1, 2 from 10, 3 from 100.
std::int32_t DividendIntPlaces(std::int32_t p) { return 1 + (p > 99999 ? 1 : 0) + (p > 999999 ? 1 : 0); }

// Decimal places of a value in ten-thousandths (0 to 4).
std::int32_t TenThousandthsPlaces(std::int32_t p) {
  return (p % 10000 != 0) + (p % 1000 != 0) + (p % 100 != 0) + (p % 10 != 0);
}

// Decimal places of a value in hundredths (0 to 2).
std::int32_t HundredthsPlaces(std::int32_t v) { return (v % 100 != 0) + (v % 10 != 0); }

// The width class of a divisor in hundredths: 2, plus 1 for a two-digit integer part, plus 1
// for a hundredths digit.
std::int32_t DivisorWidthClass(std::int32_t d) { return 2 + (d / 100 > 9 ? 1 : 0) + (d % 10 != 0 ? 1 : 0); }

// A record of categories 47 to 50; the divisor's width class follows from the divisor.
Problem DecimalDivision(std::int32_t dividend, std::int32_t divisor, std::int32_t answer, std::int32_t int_digits,
                        std::int32_t extra) {
  Problem m;
  m.operand1 = dividend;
  m.operand2 = divisor;
  m.op_code = kDivide;
  m.answer = answer;
  m.int_digits = int_digits;
  m.frac_digits = DivisorWidthClass(divisor);
  m.digit_count = int_digits + m.frac_digits;
  m.extra = extra;
  m.horiz_length = kDecimalHorizLength;
  return m;
}

// The random integer parts of a candidate of 47 to 50: one draw of 20 decides which of the
// quotient and the divisor gets the short range (one digit) and which the long one (up to two
// digits); the quotient's part is drawn first.
struct IntegerPartRanges {
  std::int32_t short_span, long_span, offset;  // Random(span) + offset
};
constexpr IntegerPartRanges kFromZero{10, 99, 0};  // 47 and 50
constexpr IntegerPartRanges kFromTwo{8, 98, 2};    // 48 and 49: both parts at least 2

struct IntegerParts {
  std::int32_t quotient;  // A
  std::int32_t divisor;   // B
};

IntegerParts DrawIntegerParts(RandomSource& random, const IntegerPartRanges& ranges) {
  const bool short_quotient = random.Random(20) >= 10;
  IntegerParts parts;
  parts.quotient = random.Random(short_quotient ? ranges.short_span : ranges.long_span) + ranges.offset;
  parts.divisor = random.Random(short_quotient ? ranges.long_span : ranges.short_span) + ranges.offset;
  return parts;
}

// What the rejection list looks at in one candidate.
struct Candidate {
  IntegerParts parts;
  int divisor_tenths;        // k
  int divisor_hundredths;    // l
  int quotient_hundredths;   // 47 only; 0 in the others
  std::int32_t product;      // quotient × divisor, ten-thousandths: the dividend without remainder
};

// The rejection list shared by 47 to 50. `quotient_tenths_applies` is true in 47 only.
bool Rejected(const RequestState& r, const Candidate& c, bool quotient_tenths_applies) {
  return c.product % 10000 == 0                                                   // a whole product
         || c.product > 9999999                                                   // 1000 or more
         || (r.limit_divisor_tenths && c.divisor_hundredths != 0)                 // 除数小数第一位
         || (quotient_tenths_applies && r.limit_quotient_tenths && c.quotient_hundredths != 0)  // 商小数第一位
         || (r.limit_divisor_below_ten && c.parts.divisor > 9)                    // 除数１０未満
         || (r.limit_quotient_below_ten && c.parts.quotient > 9)                  // 商１０未満
         || (r.limit_divisor_whole && c.divisor_tenths != 0)                      // 除数整数
         || (r.limit_divisor_whole && c.divisor_hundredths != 0)
         || (!r.limit_divisor_whole && c.divisor_tenths == 0)  // otherwise the divisor has tenths
         || (r.limit_divisor_whole && c.parts.divisor == 1);   // a whole divisor is 2 or more
}

// The digit places of a problem with a remainder: the larger of the places the quotient's and
// divisor's decimals need and the places the dividend's own decimals need.
std::int32_t RemainderIntPlaces(std::int32_t dividend, std::int32_t quotient, std::int32_t divisor) {
  const std::int32_t a = DividendIntPlaces(dividend);
  return std::max(a + HundredthsPlaces(quotient) + HundredthsPlaces(divisor), a + TenThousandthsPlaces(dividend));
}

// The remainder of 49, below a tenth of the divisor: thousandths, or with a divisor limited to
// tenths hundredths nine times in ten, or with a whole divisor tenths nine times in ten. Each
// line draws its value and then, when its first draw says so, replaces it with a finer one.
std::int32_t DrawTenthsRemainder(RandomSource& random, const RequestState& r, std::int32_t d) {
  std::int32_t remainder = random.Random(d - 1) * 10;
  if (r.limit_divisor_tenths) {
    const std::int32_t s = random.Random(10);
    remainder = random.Random((d - 10) / 10) * 100;
    if (s > 8) remainder = random.Random(d - 1) * 10;
  }
  if (r.limit_divisor_whole) {
    const std::int32_t s = random.Random(10);
    remainder = random.Random((d - 10) / 100) * 1000;
    if (s > 8) remainder = random.Random((d - 10) / 10) * 100;
  }
  return remainder;
}

// The excess of 50 in ten-thousandths, always below half the divisor, so that the division
// runs on past the hundredths without changing the rounded quotient. Each limit's line
// replaces the value of the line before.
std::int32_t DrawExcess(RandomSource& random, const RequestState& r, std::int32_t d, std::int32_t b, int k) {
  std::int32_t excess = random.Random(d / 2 - 1);
  if (r.limit_divisor_tenths) excess = random.Random((b * 10 + k) / 2 - 1) * 10;
  if (r.limit_divisor_whole) excess = random.Random((b - 1) / 2) * 100;
  return excess;
}

}  // namespace

void GenerateTenthsByDigit(const GeneratorArgs& args) {
  BeginDivision(args, 45);
  for (int i = 0; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j)
      for (int k = 2; k <= 9; ++k) {
        const std::int32_t q = Value(i, j);
        if ((q * k) % 100 == 0) continue;  // a whole dividend
        Problem m;
        m.answer = q;
        m.operand2 = k * 100;
        m.op_code = kDivide;
        m.operand1 = m.answer * m.operand2;
        m.int_digits = m.operand1 > 99999 ? 3 : 2;
        m.frac_digits = 1;
        m.digit_count = 2;
        m.extra = kNoRemainderExtra;
        m.horiz_length = 8;
        AddRecord(args, m);
      }
  EndFill(args);
}

void GenerateHundredthsByTwoDigits(const GeneratorArgs& args) {
  BeginDivision(args, 46);
  for (int i = 0; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j)
      for (int k = 1; k <= 9; ++k)
        for (int l = 1; l <= 9; ++l)
          for (int m = 0; m <= 9; ++m) {
            const std::int32_t q = Value(i, j, k);
            const std::int32_t d = l * 10 + m;
            if ((q * d) % 100 == 0 || q * d > 9999) continue;  // whole, or 100 or more
            Problem p;
            p.answer = q;
            p.operand2 = l * 1000 + m * 100;
            p.op_code = kDivide;
            p.operand1 = p.answer * p.operand2;
            p.int_digits = 3 + (p.operand1 > 99999 ? 1 : 0);
            p.frac_digits = 2;
            p.digit_count = p.int_digits + 2;
            p.extra = kNoRemainderExtra;
            p.horiz_length = 10;
            AddRecord(args, p);
          }
  EndFill(args);
}

void GenerateDivisionsUntilEven(const GeneratorArgs& args) {
  BeginDivision(args, 47);
  const RequestState& r = args.request;
  RandomSource& random = args.random;
  for (int i = 1; i <= 9; ++i)
    for (int j = 0; j <= 9; ++j)
      for (int k = 0; k <= 9; ++k)
        for (int l = 0; l <= 9; ++l) {
          const IntegerParts parts = DrawIntegerParts(random, kFromZero);
          const std::int32_t q = Value(parts.quotient, i, j);
          const std::int32_t d = Value(parts.divisor, k, l);
          if (Rejected(r, {parts, k, l, j, q * d}, true)) continue;
          const std::int32_t dividend = q * d;
          const std::int32_t places =
              DividendIntPlaces(dividend) + HundredthsPlaces(q) + HundredthsPlaces(d);
          AddRecord(args, DecimalDivision(dividend, d, q, places, kNoRemainderExtra));
        }
  EndFill(args);
}

void GenerateWholeQuotientsWithRemainder(const GeneratorArgs& args) {
  BeginDivision(args, 48);
  const RequestState& r = args.request;
  RandomSource& random = args.random;
  for (int repeat = 0; repeat < 41; ++repeat)
    for (int k = 0; k <= 9; ++k) {
      // Once a candidate is rejected, the rest of this run of hundredths digits is too.
      bool rejected = false;
      for (int l = 0; l <= 9; ++l) {
        const IntegerParts parts = DrawIntegerParts(random, kFromTwo);
        const std::int32_t q = Value(parts.quotient, 0);
        const std::int32_t d = Value(parts.divisor, k, l);
        rejected = rejected || Rejected(r, {parts, k, l, 0, q * d}, false);
        if (rejected) continue;
        const std::int32_t remainder = random.Random(d - 1) * 100;  // 0 to the divisor less 0.02
        const std::int32_t dividend = q * d + remainder;
        AddRecord(args, DecimalDivision(dividend, d, q, RemainderIntPlaces(dividend, q, d), remainder));
      }
    }
  EndFill(args);
}

void GenerateTenthsQuotientsWithRemainder(const GeneratorArgs& args) {
  BeginDivision(args, 49);
  const RequestState& r = args.request;
  RandomSource& random = args.random;
  for (int repeat = 0; repeat < 21; ++repeat)
    for (int t = 1; t <= 9; ++t)
      for (int k = 0; k <= 9; ++k) {
        // Once a candidate is rejected, the rest of this run of hundredths digits is too.
        bool rejected = false;
        for (int l = 0; l <= 9; ++l) {
          const IntegerParts parts = DrawIntegerParts(random, kFromTwo);
          const std::int32_t q = Value(parts.quotient, t);
          const std::int32_t d = Value(parts.divisor, k, l);
          rejected = rejected || Rejected(r, {parts, k, l, 0, q * d}, false);
          if (rejected) continue;
          const std::int32_t remainder = DrawTenthsRemainder(random, r, d);
          const std::int32_t dividend = q * d + remainder;
          AddRecord(args, DecimalDivision(dividend, d, q, RemainderIntPlaces(dividend, q, d), remainder));
        }
      }
  EndFill(args);
}

void GenerateQuotientsRoundedToTenths(const GeneratorArgs& args) {
  BeginDivision(args, 50);
  const RequestState& r = args.request;
  RandomSource& random = args.random;
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 9; ++j)
      for (int k = 0; k <= 9; ++k)
        for (int l = 0; l <= 9; ++l) {
          const IntegerParts parts = DrawIntegerParts(random, kFromZero);
          const std::int32_t d = Value(parts.divisor, k, l);
          const std::int32_t excess = DrawExcess(random, r, d, parts.divisor, k);
          const std::int32_t q = Value(parts.quotient, i, j);
          if (Rejected(r, {parts, k, l, 0, q * d}, false)) continue;
          const std::int32_t dividend = q * d + excess;
          const std::int32_t places =
              DividendIntPlaces(dividend) + HundredthsPlaces(q) + HundredthsPlaces(d);
          const std::int32_t rounded = Value(parts.quotient, i) + (j >= 5 ? 10 : 0);  // half up to tenths
          AddRecord(args, DecimalDivision(dividend, d, rounded, places, kNoRemainderExtra));
        }
  EndFill(args);
}

}  // namespace dotdrill
