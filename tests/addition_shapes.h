// The defining rule of every enumerated addition category, written from the two operands alone,
// so that a test can tell which category a stored problem belongs to. Operands in hundredths.
#pragma once

#include <cstdint>

namespace dotdrill::test {

inline bool HasHundredths(std::int32_t x) { return x % 10 != 0; }
inline bool TenthsOnly(std::int32_t x) { return x % 10 == 0 && x % 100 != 0; }
inline bool WholeOneToNine(std::int32_t x) { return x % 100 == 0 && x >= 100 && x <= 900; }
inline std::int32_t TenthsDigit(std::int32_t x) { return x / 10 % 10; }
inline std::int32_t HundredthsDigit(std::int32_t x) { return x % 10; }

// The number of the category (1 to 4, 6 to 10) whose shape the addition a + b has, or 0 when
// it belongs to none of them. The shapes do not overlap.
inline int AdditionShape(std::int32_t a, std::int32_t b) {
  if (a < 0 || b < 0 || a > 999 || b > 999) return 0;
  if (TenthsOnly(a) && TenthsOnly(b)) {
    const std::int32_t tenths = TenthsDigit(a) + TenthsDigit(b);
    if (tenths == 10) return 4;                       // the answer is whole
    if (a < 100 && b < 100 && tenths > 10) return 2;  // 0.□ + 0.□ = 1.□
    return 1;
  }
  if ((TenthsOnly(a) && WholeOneToNine(b)) || (WholeOneToNine(a) && TenthsOnly(b))) return 3;
  if ((HasHundredths(a) && WholeOneToNine(b)) || (WholeOneToNine(a) && HasHundredths(b))) return 8;
  if ((HasHundredths(a) && TenthsOnly(b)) || (TenthsOnly(a) && HasHundredths(b))) return 7;
  if (HasHundredths(a) && HasHundredths(b)) {
    if (HundredthsDigit(a) + HundredthsDigit(b) != 10) return 6;
    return TenthsDigit(a) + TenthsDigit(b) == 9 ? 10 : 9;  // decimal parts add up to 1: whole
  }
  return 0;
}

}  // namespace dotdrill::test
