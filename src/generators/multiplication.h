// The twelve multiplication categories. Each enumerates every problem of its shape into the
// store and shuffles it: ten single shapes, two mixed categories (総合) that enumerate all
// tenths or all hundredths shapes themselves, and two-digit integer parts whose tens digits
// are drawn from the run's random source. Every problem of a category gets the same layout
// fields, constants of the category; the answer is the plain product, in ten-thousandths.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

void Image31Click(const GeneratorArgs& args);  // □.□ × □.□ (8100)
void Image32Click(const GeneratorArgs& args);  // □.□ × □ (810)
void Image38Click(const GeneratorArgs& args);  // □ × □.□ (810)
void Image42Click(const GeneratorArgs& args);  // 0.□ × 0.□ (81)
void Image33Click(const GeneratorArgs& args);  // tenths, mixed: 31, 32 and 38 together (9720)
void Image34Click(const GeneratorArgs& args);  // □.□□ × □.□□ (810000)
void Image35Click(const GeneratorArgs& args);  // □.□□ × □.□ (81000)
void Image36Click(const GeneratorArgs& args);  // □.□□ × □ (8100)
void Image39Click(const GeneratorArgs& args);  // □.□ × □.□□ (81000)
void Image40Click(const GeneratorArgs& args);  // □ × □.□□ (8100)
void Image37Click(const GeneratorArgs& args);  // hundredths, mixed: 34, 35, 36, 39 and 40 together (988200)
void Image43Click(const GeneratorArgs& args);  // □□.□□ × □□.□□, random tens digits (997920 to 999900)

}  // namespace dotdrill
