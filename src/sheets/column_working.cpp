#include "sheets/column_working.h"

namespace dotdrill {
namespace {

// The highest column a 32-bit value in hundredths reaches, with room for a last carry.
constexpr Column kHighestColumn = 8;

}  // namespace

std::int32_t ColumnDigit(std::int32_t v, Column column, DecimalScale scale) {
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
    lent = top - (lent ? 1 : 0) < ColumnDigit(b, c, scale);
  }
  return borrows;
}

std::vector<PartialProduct> PartialProducts(std::int64_t upper, std::int64_t lower) {
  std::vector<PartialProduct> lines;
  for (int shift = 0; lower > 0; ++shift, lower /= 10)
    if (lower % 10 != 0) lines.push_back({upper * (lower % 10), shift});
  return lines;
}

std::int64_t WrittenDigits(std::int32_t v, DecimalScale scale) {
  int shown = 0;
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, scale)) shown = place;
  return v / PowerOfTen(scale.fraction_places - shown);
}

}  // namespace dotdrill
