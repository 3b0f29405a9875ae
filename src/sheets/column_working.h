// The arithmetic of the working a pupil writes beside a column problem (途中の式): the carries of
// a sum, the borrows of a difference and the partial products of a product, worked column by
// column as the written algorithm goes. Plain values; the sheets place and draw them.
#pragma once

#include <cstdint>
#include <vector>

#include "sheets/decimal_places.h"

namespace dotdrill {

// A column of a written value: 0 the units, k > 0 the integer place k, -f the decimal place f.
using Column = int;

// The digit of `v` in `column` (0 where v has none).
std::int32_t ColumnDigit(std::int32_t v, Column column, DecimalScale scale);

// A carry of a column sum: the 1 that `column` receives from the column on its right.
struct Carry {
  Column column = 0;
  friend bool operator==(const Carry&, const Carry&) = default;
};

// The carries of a + b, from the column `lowest` leftwards, lowest first.
std::vector<Carry> SumCarries(std::int32_t a, std::int32_t b, Column lowest, DecimalScale scale);

// A borrow of a column difference, in the common form: the upper digit of `column` lends one to
// the column on its right, so it is struck and `reduced` (one less, or 9 when it was 0 and has
// itself borrowed) is written small above it.
struct Borrow {
  Column column = 0;
  std::int32_t reduced = 0;
  friend bool operator==(const Borrow&, const Borrow&) = default;
};

// The borrows of a - b (a not smaller than b), from the column `lowest` leftwards, lowest first.
std::vector<Borrow> DifferenceBorrows(std::int32_t a, std::int32_t b, Column lowest, DecimalScale scale);

// A partial product of a column product: the upper factor's written digits (as one whole number)
// times one non-zero digit of the lower factor, written `shift` columns left of the last column
// (the digit's place from the right in the lower factor as written).
struct PartialProduct {
  std::int64_t value = 0;
  int shift = 0;
  friend bool operator==(const PartialProduct&, const PartialProduct&) = default;
};

// The partial products of upper × lower, each factor given as the whole number its written
// digits make (1.2 is 12, 0.35 is 35); a 0 digit of the lower factor has none. Lowest shift
// first.
std::vector<PartialProduct> PartialProducts(std::int64_t upper, std::int64_t lower);

// A line of a long division's working under the dividend: a product (the divisor times a
// quotient digit) or a difference with the digit brought down after it (the last difference
// is the remainder), as a whole number whose last digit stands under dividend place `last`
// (0 the units, k < 0 the integer place -k, f > 0 the decimal f, of the dividend before its
// point moved).
struct DivisionLine {
  std::int64_t value = 0;
  int last = 0;
  bool product = false;
  friend bool operator==(const DivisionLine&, const DivisionLine&) = default;
};

// The working of dividend ÷ divisor (in ten-thousandths and hundredths) with the divisor made
// whole: both points move right past the divisor's decimals (`shift` places), and the quotient
// is worked to `quotient_decimals` decimals. A quotient digit of 0 has no product: the next
// digit is brought down to the same difference. The dividend's places after its last shown
// decimal, as far as the working or the moved point reaches, are zeros written after it
// (appended_from to appended_to; none when from is greater). Dividend places after the
// quotient's last are brought down to the remainder together.
struct LongDivision {
  int shift = 0;
  std::vector<DivisionLine> lines;
  int appended_from = 1, appended_to = 0;
};
LongDivision WorkLongDivision(std::int32_t dividend, std::int32_t divisor, int quotient_decimals);

// The digit of the dividend (in ten-thousandths) at place `pos` as DivisionLine counts places.
std::int32_t DividendDigit(std::int32_t dividend, int pos);

// The whole number the written digits of `v` make: v without its point, to the last decimal it
// shows (1.20 in hundredths is 12).
std::int64_t WrittenDigits(std::int32_t v, DecimalScale scale);

}  // namespace dotdrill
