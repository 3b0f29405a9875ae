// One problem of the store: nine 32-bit signed fields. Decimal values are fixed-point:
// addends, differences, factors, divisors and quotients in hundredths (1.23 is 123);
// products, dividends and remainders in ten-thousandths.
#pragma once

#include <array>
#include <cstdint>

namespace dotdrill {

// op_code values; they are also the slots of the operator pictures in the glyph table.
inline constexpr std::int32_t kAdd = 11;
inline constexpr std::int32_t kSubtract = 12;
inline constexpr std::int32_t kMultiply = 13;
inline constexpr std::int32_t kDivide = 14;

struct Problem {
  std::int32_t operand1 = 0;
  std::int32_t operand2 = 0;
  std::int32_t op_code = 0;
  std::int32_t answer = 0;
  std::int32_t int_digits = 0;
  std::int32_t frac_digits = 0;
  std::int32_t digit_count = 0;
  std::int32_t extra = 0;
  std::int32_t horiz_length = 0;

  std::array<std::int32_t, 9> Fields() const {
    return {operand1, operand2, op_code, answer, int_digits, frac_digits, digit_count, extra, horiz_length};
  }
  friend bool operator==(const Problem&, const Problem&) = default;
};

}  // namespace dotdrill
