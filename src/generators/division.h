// The six division categories. 45 and 46 enumerate a fixed set with whole-number divisors;
// 47 to 50 build decimal-by-decimal problems from enumerated digits and random integer parts,
// filtered by the five division limits of the request. Each also sets the sheet's division
// mode and remainder mode. Records: operand1 dividend (ten-thousandths), operand2 divisor
// (hundredths), answer quotient (hundredths), extra the remainder (ten-thousandths) or 5.
#pragma once

#include <cstdint>

#include "generators/generator.h"

namespace dotdrill {

// Category 45: □□.□ ÷ □, exactly divisible (640)
void GenerateTenthsByDigit(const GeneratorArgs& args);
// Category 46: □□.□□ ÷ □□, exactly divisible (18261)
void GenerateHundredthsByTwoDigits(const GeneratorArgs& args);
// Category 47: わり切れるまでわり進む: divide on until it comes out even
void GenerateDivisionsUntilEven(const GeneratorArgs& args);
// Category 48: 一の位までの商とあまり: whole quotient and remainder
void GenerateWholeQuotientsWithRemainder(const GeneratorArgs& args);
// Category 49: 十分の一の位までの商とあまり: quotient to tenths and remainder
void GenerateTenthsQuotientsWithRemainder(const GeneratorArgs& args);
// Category 50: 四捨五入して十分の一の位: quotient rounded to tenths
void GenerateQuotientsRoundedToTenths(const GeneratorArgs& args);

// What each category writes into request.division_mode (the sheet's instruction sentence) and
// request.remainder_mode (whether the answers show a remainder).
struct DivisionKind {
  int category;
  DivisionMode division_mode;
  RemainderMode remainder_mode;
};
inline constexpr DivisionKind kDivisionKinds[] = {
    {45, DivisionMode::UntilEven, RemainderMode::Hidden},
    {46, DivisionMode::UntilEven, RemainderMode::Hidden},
    {47, DivisionMode::UntilEven, RemainderMode::Hidden},
    {48, DivisionMode::WholeWithRemainder, RemainderMode::Shown},
    {49, DivisionMode::TenthsWithRemainder, RemainderMode::Shown},
    {50, DivisionMode::RoundedToTenths, RemainderMode::Hidden},
};

// The constant `extra` of the categories without a remainder; never printed.
inline constexpr std::int32_t kNoRemainderExtra = 5;

}  // namespace dotdrill
