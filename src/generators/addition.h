// The twelve addition categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random with large integer parts.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

void Image1Click(const GeneratorArgs& args);   // □.□ + □.□, tenths, answer not whole (7164)
void Image2Click(const GeneratorArgs& args);   // 0.□ + 0.□ = 1.□ (36)
void Image3Click(const GeneratorArgs& args);   // □.□ + □ and □ + □.□ (1620)
void Image4Click(const GeneratorArgs& args);   // □.□ + □.□ = whole number (900)
void Image5Click(const GeneratorArgs& args);   // mixed: 36 each of categories 1 to 4 (144)
void Image6Click(const GeneratorArgs& args);   // □.□□ + □.□□ = □.□□ (720000)
void Image7Click(const GeneratorArgs& args);   // □.□□ + □.□ and □.□ + □.□□ (162000)
void Image8Click(const GeneratorArgs& args);   // □.□□ + □ and □ + □.□□ (16200)
void Image9Click(const GeneratorArgs& args);   // □.□□ + □.□□ = □.□ (81000)
void Image10Click(const GeneratorArgs& args);  // □.□□ + □.□□ = whole number (9000)
void Image11Click(const GeneratorArgs& args);  // mixed: 36 each of categories 1-4 and 6-10 (324)
void Image12Click(const GeneratorArgs& args);  // 100 problems drawn at random, large integer parts

// The operand draw of the large-integer categories: one draw r in [0, 4) picks the kind of
// value; r = 2 keeps `current`.
std::int32_t DrawLargeOperand(RandomSource& random, std::int32_t current);

}  // namespace dotdrill
