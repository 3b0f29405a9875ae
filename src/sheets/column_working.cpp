/*
 * Works out the figures of written arithmetic from fixed-point integers and returns them as plain
 * values, with no state kept between calls. Sums and differences walk from the lowest column
 * leftwards and pass one flag on, reading digits through ColumnDigit, which gives 0 outside the
 * value. Long division walks the other way, from the leading place rightwards through
 * DividendDigit. PartialProducts needs whole numbers without a point, the form WrittenDigits
 * gives.
 */
#include "sheets/column_working.h"

namespace dotdrill {
namespace {

// The highest column a 32-bit value in hundredths reaches, with room for a last carry.
constexpr Column kHighestColumn = 8;

}  // namespace

std::int32_t ColumnDigit(std::int32_t v, Column column, DecimalScale scale) {
  // Ten to the ninth is the largest power of ten that 32 bits hold, so higher columns must not
  // reach PlaceScale.
  if (column >= 0) return column + scale.fraction_places > 9 ? 0 : IntegerDigit(v, column, scale);
  if (-column > scale.fraction_places) return 0;
  return FractionDigit(v, -column, scale);
}

std::vector<Carry> SumCarries(std::int32_t a, std::int32_t b, Column lowest, DecimalScale scale) {
  std::vector<Carry> carries;
  int carry = 0;
  for (Column c = lowest; c < kHighestColumn; ++c) {
    carry = (ColumnDigit(a, c, scale) + ColumnDigit(b, c, scale) + carry) >= 10 ? 1 : 0;
    if (carry) carries.push_back({c + 1});
  }
  return carries;
}

std::vector<Borrow> DifferenceBorrows(std::int32_t a, std::int32_t b, Column lowest, DecimalScale scale) {
  std::vector<Borrow> borrows;
  bool lent = false;  // the column being worked has lent one to the column on its right
  for (Column c = lowest; c < kHighestColumn; ++c) {
    const std::int32_t top = ColumnDigit(a, c, scale);
    if (lent) borrows.push_back({c, top == 0 ? 9 : top - 1});
    // A top digit of 0 that has lent counts as -1 and so always borrows in turn: 1.00 - 0.01 from
    // column -2 gives {-1, 9}, then {0, 0}.
    lent = top - (lent ? 1 : 0) < ColumnDigit(b, c, scale);
  }
  return borrows;
}

std::vector<PartialProduct> PartialProducts(std::int64_t upper, std::int64_t lower) {
  std::vector<PartialProduct> lines;
  // 12 × 305 gives {60, 0} and {36, 2}; the 0 still advances the shift.
  for (int shift = 0; lower > 0; ++shift, lower /= 10)
    if (lower % 10 != 0) lines.push_back({upper * (lower % 10), shift});
  return lines;
}

std::int32_t DividendDigit(std::int32_t dividend, int pos) {
  if (pos <= 0) return ColumnDigit(dividend, -pos, kTenThousandths);
  return pos <= kTenThousandths.fraction_places ? FractionDigit(dividend, pos, kTenThousandths) : 0;
}

LongDivision WorkLongDivision(std::int32_t dividend, std::int32_t divisor, int quotient_decimals) {
  LongDivision work;
  int shown_divisor = 0;
  for (int place = 1; place <= kHundredths.fraction_places; ++place)
    if (ShowsFractionPlace(divisor, place, kHundredths)) shown_divisor = place;
  work.shift = shown_divisor;
  // A divisor of 0.5 is 50 here: shift 1, whole divisor 5.
  const std::int64_t whole_divisor = divisor / PowerOfTen(kHundredths.fraction_places - work.shift);
  int first = 0;
  for (int place = kTens; place <= kThousands; ++place)
    if (Reaches(dividend, place, kTenThousandths)) first = -place;
  int shown = 0;
  for (int place = 1; place <= kTenThousandths.fraction_places; ++place)
    if (ShowsFractionPlace(dividend, place, kTenThousandths)) shown = place;
  const int end = work.shift + quotient_decimals;
  work.appended_from = shown + 1;
  work.appended_to = end;
  // A zero divisor leaves no lines.
  if (whole_divisor <= 0) return work;

  std::int64_t r = 0;
  int current = -1;  // the difference the next digit is brought down to
  for (int pos = first; pos <= end; ++pos) {
    r = r * 10 + DividendDigit(dividend, pos);
    const std::int64_t q = r / whole_divisor;
    if (q > 0) {
      work.lines.push_back({q * whole_divisor, pos, true});
      r -= q * whole_divisor;
      // 1.2 ÷ 0.5 to one decimal: 12 less 10 leaves 2, written as 20 with the appended zero, and
      // the last step leaves 0.
      work.lines.push_back(pos < end ? DivisionLine{r * 10 + DividendDigit(dividend, pos + 1), pos + 1, false}
                                     : DivisionLine{r, pos, false});
      current = static_cast<int>(work.lines.size()) - 1;
    } else if (current >= 0 && pos < end) {
      DivisionLine& line = work.lines[static_cast<std::size_t>(current)];
      // In 612 ÷ 6 the difference 1 becomes 12 here.
      line.value = line.value * 10 + DividendDigit(dividend, pos + 1);
      line.last = pos + 1;
    }
  }
  // The dividend's places after the quotient's last come down to the remainder as they are.
  if (current >= 0 && shown > end) {
    DivisionLine& remainder = work.lines[static_cast<std::size_t>(current)];
    // 7.25 ÷ 2 to the units leaves 1, which becomes 125 ending at decimal 2.
    for (int pos = end + 1; pos <= shown; ++pos) remainder.value = remainder.value * 10 + DividendDigit(dividend, pos);
    remainder.last = shown;
  }
  return work;
}

std::int64_t WrittenDigits(std::int32_t v, DecimalScale scale) {
  int shown = 0;
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, scale)) shown = place;
  return v / PowerOfTen(scale.fraction_places - shown);
}

}  // namespace dotdrill
