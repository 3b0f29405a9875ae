// The thirteen subtraction categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random whose numbers grow with the
// attempt number. No difference is ever negative.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

// Category 13: □.□ − □.□, tenths differ (3600)
void GenerateTenthsMinusTenths(const GeneratorArgs& args);
// Category 14: 1.□ − 0.□ = 0.□ (36)
void GenerateTenthsMinusTenthsAcrossOne(const GeneratorArgs& args);
// Category 15: □.□ − □ (405)
void GenerateTenthsMinusWhole(const GeneratorArgs& args);
// Category 16: □.□ − □.□ = whole number (495)
void GenerateTenthsMinusTenthsToWhole(const GeneratorArgs& args);
// Category 17: □ − □.□ (405)
void GenerateWholeMinusTenths(const GeneratorArgs& args);
// Category 18: mixed: 36 each of categories 13 to 17 (180)
void GenerateMixedTenthsSubtractions(const GeneratorArgs& args);
// Category 19: □.□□ − □.□□ (405450)
void GenerateHundredthsMinusHundredths(const GeneratorArgs& args);
// Category 20: □.□□ − □.□ (40500)
void GenerateHundredthsMinusTenths(const GeneratorArgs& args);
// Category 21: □.□□ − □ (4050)
void GenerateHundredthsMinusWhole(const GeneratorArgs& args);
// Category 22: □.□ − □.□□ (40500)
void GenerateTenthsMinusHundredths(const GeneratorArgs& args);
// Category 23: □ − □.□□ (4050)
void GenerateWholeMinusHundredths(const GeneratorArgs& args);
// Category 24: mixed: 36 each of categories 13-17 and 19-23 (360)
void GenerateMixedSubtractions(const GeneratorArgs& args);
// Category 25: up to 1000 problems drawn at random, growing integer parts
void GenerateLargeSubtractions(const GeneratorArgs& args);

}  // namespace dotdrill
