// The decimal places of a fixed-point value as the sheets read them. A DecimalScale says how many
// fraction places the value holds: hundredths for terms, factors, divisors and quotients (12.5 is
// 1250), ten-thousandths for products, dividends and remainders (12.5 is 125000). Integer place 0
// is the units, 1 the tens, 2 the hundreds, 3 the thousands; fraction place 1 is the first
// decimal. Values are never negative; division truncates.
#pragma once

#include <cstdint>

namespace dotdrill {

struct DecimalScale {
  int fraction_places;
};
inline constexpr DecimalScale kHundredths{2};
inline constexpr DecimalScale kTenThousandths{4};

inline constexpr int kUnits = 0;
inline constexpr int kTens = 1;
inline constexpr int kHundreds = 2;
inline constexpr int kThousands = 3;

constexpr std::int32_t PowerOfTen(int n) {
  std::int32_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The value of one unit of integer place `place`: for hundredths 100 for the units, 1000 for
// the tens, and so on.
constexpr std::int32_t PlaceScale(int place, DecimalScale scale) { return PowerOfTen(scale.fraction_places + place); }

// The digit of integer place `place`: for hundredths (v div 100) mod 10 for the units, (v div
// 1000) mod 10 for the tens, and so on.
constexpr std::int32_t IntegerDigit(std::int32_t v, int place, DecimalScale scale) {
  return (v / PlaceScale(place, scale)) % 10;
}
// True when v has a place this high, that is when it shows a digit there without leading zeros.
constexpr bool Reaches(std::int32_t v, int place, DecimalScale scale) { return v > PlaceScale(place, scale) - 1; }

// The digit of fraction place `place` (from 1): for hundredths (v mod 100) div 10, then v mod 10.
constexpr std::int32_t FractionDigit(std::int32_t v, int place, DecimalScale scale) {
  return (v / PowerOfTen(scale.fraction_places - place)) % 10;
}
// True when v has a non-zero digit at fraction place `place` or after it: the places a value
// shows end at its last non-zero one.
constexpr bool ShowsFractionPlace(std::int32_t v, int place, DecimalScale scale) {
  return v % PowerOfTen(scale.fraction_places - place + 1) != 0;
}
// A value shows a point and its first decimal whenever it is not whole.
constexpr bool HasFraction(std::int32_t v, DecimalScale scale) { return ShowsFractionPlace(v, 1, scale); }

}  // namespace dotdrill
