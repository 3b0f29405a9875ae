// The nested digit loops of the enumerating categories: one loop per decimal digit of the
// operands, outermost first, each over its own range, and a body that sees every combination
// of digits in loop order. The loops are unrolled at compile time into plain nested loops.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>

namespace dotdrill {

// The digits one loop runs over, first to last inclusive.
struct DigitRange {
  int first;
  int last;
};

inline constexpr DigitRange kAnyDigit{0, 9};
inline constexpr DigitRange kNonZeroDigit{1, 9};

// The six loops i, j, k, l, m, a over every digit of two operands below 10 in hundredths
// (integer, tenths and hundredths digit of each), each over 0..9.
inline constexpr DigitRange kSixDigitLoops[] = {kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit};
// The same six loops with the two hundredths digits m and a never 0.
inline constexpr DigitRange kHundredthsDigitLoops[] = {kAnyDigit, kAnyDigit, kAnyDigit, kAnyDigit, kNonZeroDigit,
                                                      kNonZeroDigit};

namespace detail {

template <std::size_t Depth, std::size_t N, typename Body>
inline void DigitLoop(const DigitRange (&ranges)[N], std::array<int, N>& digits, Body& body) {
  if constexpr (Depth == N) {
    std::apply(body, digits);
  } else {
    for (digits[Depth] = ranges[Depth].first; digits[Depth] <= ranges[Depth].last; ++digits[Depth])
      DigitLoop<Depth + 1>(ranges, digits, body);
  }
}

}  // namespace detail

// Calls body(d1, ..., dN) for every combination of digits, d1 from ranges[0] in the outermost
// loop and dN from ranges[N-1] in the innermost, so combinations come in the order the nested
// loops write them: ForEachDigits({kAnyDigit, kNonZeroDigit}, f) calls f(0, 1), f(0, 2), ...,
// f(9, 9).
template <std::size_t N, typename Body>
void ForEachDigits(const DigitRange (&ranges)[N], Body&& body) {
  std::array<int, N> digits{};
  detail::DigitLoop<0>(ranges, digits, body);
}

}  // namespace dotdrill
