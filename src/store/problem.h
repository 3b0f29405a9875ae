// One problem of the store: nine 32-bit signed fields. Decimal values are fixed-point:
// addends, differences, factors, divisors and quotients in hundredths (1.23 is 123);
// products, dividends and remainders in ten-thousandths.
#pragma once

#include <array>
#include <cstdint>

namespace dotdrill {

// OpCode values; they are also the slots of the operator pictures in the glyph table.
inline constexpr std::int32_t kAdd = 11;
inline constexpr std::int32_t kSubtract = 12;
inline constexpr std::int32_t kMultiply = 13;
inline constexpr std::int32_t kDivide = 14;

struct TMondai {
  std::int32_t Operand1 = 0;
  std::int32_t Operand2 = 0;
  std::int32_t OpCode = 0;
  std::int32_t Answer = 0;
  std::int32_t IntDigits = 0;
  std::int32_t FracDigits = 0;
  std::int32_t DigitCount = 0;
  std::int32_t Extra = 0;
  std::int32_t HorizLength = 0;

  std::array<std::int32_t, 9> Fields() const {
    return {Operand1, Operand2, OpCode, Answer, IntDigits, FracDigits, DigitCount, Extra, HorizLength};
  }
  friend bool operator==(const TMondai&, const TMondai&) = default;
};

}  // namespace dotdrill
