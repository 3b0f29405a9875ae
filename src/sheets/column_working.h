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

// The whole number the written digits of `v` make: v without its point, to the last decimal it
// shows (1.20 in hundredths is 12).
std::int64_t WrittenDigits(std::int32_t v, DecimalScale scale);

}  // namespace dotdrill
