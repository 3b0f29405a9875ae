// The decimal places of a value held in hundredths (12.5 is 1250), as the addition and
// subtraction sheets read them: place 0 is the units, 1 the tens, 2 the hundreds, 3 the
// thousands; the two fraction digits apart. Values are never negative; division truncates.
#pragma once

#include <cstdint>

namespace dotdrill {

// Hundredths of one unit of integer place `place`: 100 for the units, 1000 for the tens, ...
constexpr std::int32_t PlaceScale(int place) {
  std::int32_t scale = 100;
  for (int i = 0; i < place; ++i) scale *= 10;
  return scale;
}

// The digit of integer place `place`: (v div 100) mod 10 for the units, (v div 1000) mod 10 for
// the tens, and so on.
constexpr std::int32_t IntegerDigit(std::int32_t v, int place) { return (v / PlaceScale(place)) % 10; }
// True when v has a place this high, that is when it shows a digit there without leading zeros.
constexpr bool Reaches(std::int32_t v, int place) { return v > PlaceScale(place) - 1; }

constexpr std::int32_t Tenths(std::int32_t v) { return (v % 100) / 10; }
constexpr std::int32_t Hundredths(std::int32_t v) { return v % 10; }
// A value shows a point and its tenths whenever it is not whole.
constexpr bool HasFraction(std::int32_t v) { return v % 100 != 0; }

inline constexpr int kUnits = 0;
inline constexpr int kTens = 1;
inline constexpr int kHundreds = 2;
inline constexpr int kThousands = 3;

}  // namespace dotdrill
