// The twelve multiplication categories. Each enumerates every problem of its shape into the
// store and shuffles it: ten single shapes, two mixed categories (総合) that enumerate all
// tenths or all hundredths shapes themselves, and two-digit integer parts whose tens digits
// are drawn from the run's random source. Every problem of a category gets the same layout
// fields, constants of the category; the answer is the plain product, in ten-thousandths.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

void Image31Click(DrillContext& ctx);  // □.□ × □.□ (8100)
void Image32Click(DrillContext& ctx);  // □.□ × □ (810)
void Image38Click(DrillContext& ctx);  // □ × □.□ (810)
void Image42Click(DrillContext& ctx);  // 0.□ × 0.□ (81)
void Image33Click(DrillContext& ctx);  // tenths, mixed: 31, 32 and 38 together (9720)
void Image34Click(DrillContext& ctx);  // □.□□ × □.□□ (810000)
void Image35Click(DrillContext& ctx);  // □.□□ × □.□ (81000)
void Image36Click(DrillContext& ctx);  // □.□□ × □ (8100)
void Image39Click(DrillContext& ctx);  // □.□ × □.□□ (81000)
void Image40Click(DrillContext& ctx);  // □ × □.□□ (8100)
void Image37Click(DrillContext& ctx);  // hundredths, mixed: 34, 35, 36, 39 and 40 together (988200)
void Image43Click(DrillContext& ctx);  // □□.□□ × □□.□□, random tens digits (997920 to 999900)

}  // namespace dotdrill
