// The twelve multiplication categories. Each enumerates every problem of its shape into the
// store and shuffles it: ten single shapes, two mixed categories (総合) that enumerate all
// tenths or all hundredths shapes themselves, and two-digit integer parts whose tens digits
// are drawn from the run's random source. Every problem of a category gets the same layout
// fields, constants of the category; the answer is the plain product, in ten-thousandths.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

// Category 31: □.□ × □.□ (8100)
void GenerateTenthsTimesTenths(const GeneratorArgs& args);
// Category 32: □.□ × □ (810)
void GenerateTenthsTimesWhole(const GeneratorArgs& args);
// Category 38: □ × □.□ (810)
void GenerateWholeTimesTenths(const GeneratorArgs& args);
// Category 42: 0.□ × 0.□ (81)
void GeneratePureTenthsTimesPureTenths(const GeneratorArgs& args);
// Category 33: tenths, mixed: 31, 32 and 38 together (9720)
void GenerateMixedTenthsMultiplications(const GeneratorArgs& args);
// Category 34: □.□□ × □.□□ (810000)
void GenerateHundredthsTimesHundredths(const GeneratorArgs& args);
// Category 35: □.□□ × □.□ (81000)
void GenerateHundredthsTimesTenths(const GeneratorArgs& args);
// Category 36: □.□□ × □ (8100)
void GenerateHundredthsTimesWhole(const GeneratorArgs& args);
// Category 39: □.□ × □.□□ (81000)
void GenerateTenthsTimesHundredths(const GeneratorArgs& args);
// Category 40: □ × □.□□ (8100)
void GenerateWholeTimesHundredths(const GeneratorArgs& args);
// Category 37: hundredths, mixed: 34, 35, 36, 39 and 40 together (988200)
void GenerateMixedHundredthsMultiplications(const GeneratorArgs& args);
// Category 43: □□.□□ × □□.□□, random tens digits (997920 to 999900)
void GenerateLargeMultiplications(const GeneratorArgs& args);

}  // namespace dotdrill
