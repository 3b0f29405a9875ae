// The twelve addition categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random with large integer parts.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

// Category 1: □.□ + □.□, tenths, answer not whole (7164)
void GenerateTenthsPlusTenths(const GeneratorArgs& args);
// Category 2: 0.□ + 0.□ = 1.□ (36)
void GenerateTenthsPlusTenthsAcrossOne(const GeneratorArgs& args);
// Category 3: □.□ + □ and □ + □.□ (1620)
void GenerateTenthsPlusWhole(const GeneratorArgs& args);
// Category 4: □.□ + □.□ = whole number (900)
void GenerateTenthsPlusTenthsToWhole(const GeneratorArgs& args);
// Category 5: mixed: 36 each of categories 1 to 4 (144)
void GenerateMixedTenthsAdditions(const GeneratorArgs& args);
// Category 6: □.□□ + □.□□ = □.□□ (720000)
void GenerateHundredthsPlusHundredths(const GeneratorArgs& args);
// Category 7: □.□□ + □.□ and □.□ + □.□□ (162000)
void GenerateHundredthsPlusTenths(const GeneratorArgs& args);
// Category 8: □.□□ + □ and □ + □.□□ (16200)
void GenerateHundredthsPlusWhole(const GeneratorArgs& args);
// Category 9: □.□□ + □.□□ = □.□ (81000)
void GenerateHundredthsPlusHundredthsToTenths(const GeneratorArgs& args);
// Category 10: □.□□ + □.□□ = whole number (9000)
void GenerateHundredthsPlusHundredthsToWhole(const GeneratorArgs& args);
// Category 11: mixed: 36 each of categories 1-4 and 6-10 (324)
void GenerateMixedAdditions(const GeneratorArgs& args);
// Category 12: 100 problems drawn at random, large integer parts
void GenerateLargeAdditions(const GeneratorArgs& args);

// The operand draw of the large-integer categories: one draw r in [0, 4) picks the kind of
// value; r = 2 keeps `current`.
std::int32_t DrawLargeOperand(RandomSource& random, std::int32_t current);

}  // namespace dotdrill
