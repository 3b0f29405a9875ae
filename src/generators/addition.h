// The twelve addition categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random with large integer parts.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

void Image1Click(DrillContext& ctx);   // □.□ + □.□, tenths, answer not whole (7164)
void Image2Click(DrillContext& ctx);   // 0.□ + 0.□ = 1.□ (36)
void Image3Click(DrillContext& ctx);   // □.□ + □ and □ + □.□ (1620)
void Image4Click(DrillContext& ctx);   // □.□ + □.□ = whole number (900)
void Image5Click(DrillContext& ctx);   // mixed: 36 each of categories 1 to 4 (144)
void Image6Click(DrillContext& ctx);   // □.□□ + □.□□ = □.□□ (720000)
void Image7Click(DrillContext& ctx);   // □.□□ + □.□ and □.□ + □.□□ (162000)
void Image8Click(DrillContext& ctx);   // □.□□ + □ and □ + □.□□ (16200)
void Image9Click(DrillContext& ctx);   // □.□□ + □.□□ = □.□ (81000)
void Image10Click(DrillContext& ctx);  // □.□□ + □.□□ = whole number (9000)
void Image11Click(DrillContext& ctx);  // mixed: 36 each of categories 1-4 and 6-10 (324)
void Image12Click(DrillContext& ctx);  // 100 problems drawn at random, large integer parts

// The operand draw of the large-integer categories: one draw r in [0, 4) picks the kind of
// value; r = 2 keeps `current`.
std::int32_t DrawLargeOperand(RandomSource& random, std::int32_t current);

}  // namespace dotdrill
