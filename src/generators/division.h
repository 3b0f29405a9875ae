// The six division categories. 45 and 46 enumerate a fixed set with whole-number divisors;
// 47 to 50 build decimal-by-decimal problems from enumerated digits and random integer parts,
// filtered by the five division limits of the request. Each also sets the sheet's division
// mode and remainder mode. Records: operand1 dividend (ten-thousandths), operand2 divisor
// (hundredths), answer quotient (hundredths), extra the remainder (ten-thousandths) or 5.
#pragma once

#include <cstdint>

#include "generators/generator.h"

namespace dotdrill {

void Image45Click(const GeneratorArgs& args);  // □□.□ ÷ □, exactly divisible (640)
void Image46Click(const GeneratorArgs& args);  // □□.□□ ÷ □□, exactly divisible (18261)
void Image47Click(const GeneratorArgs& args);  // わり切れるまでわり進む: divide on until it comes out even
void Image48Click(const GeneratorArgs& args);  // 一の位までの商とあまり: whole quotient and remainder
void Image49Click(const GeneratorArgs& args);  // 十分の一の位までの商とあまり: quotient to tenths and remainder
void Image50Click(const GeneratorArgs& args);  // 四捨五入して十分の一の位: quotient rounded to tenths

// What each category writes into request.division_mode (the sheet's instruction sentence) and
// request.remainder_mode (1: the answers show a remainder).
struct DivisionKind {
  int category;
  std::int32_t division_mode;
  std::int32_t remainder_mode;
};
inline constexpr DivisionKind kDivisionKinds[] = {
    {45, 1, 0}, {46, 1, 0}, {47, 1, 0}, {48, 2, 1}, {49, 3, 1}, {50, 4, 0},
};

// The constant `extra` of the categories without a remainder; never printed.
inline constexpr std::int32_t kNoRemainderExtra = 5;

}  // namespace dotdrill
