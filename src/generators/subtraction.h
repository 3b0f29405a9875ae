// The thirteen subtraction categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random whose numbers grow with the
// attempt number. No difference is ever negative.
#pragma once

#include "context/drill_context.h"

namespace dotdrill {

void Image13Click(DrillContext& ctx);  // □.□ − □.□, tenths differ (3600)
void Image14Click(DrillContext& ctx);  // 1.□ − 0.□ = 0.□ (36)
void Image15Click(DrillContext& ctx);  // □.□ − □ (405)
void Image16Click(DrillContext& ctx);  // □.□ − □.□ = whole number (495)
void Image17Click(DrillContext& ctx);  // □ − □.□ (405)
void Image18Click(DrillContext& ctx);  // mixed: 36 each of categories 13 to 17 (180)
void Image19Click(DrillContext& ctx);  // □.□□ − □.□□ (405450)
void Image20Click(DrillContext& ctx);  // □.□□ − □.□ (40500)
void Image21Click(DrillContext& ctx);  // □.□□ − □ (4050)
void Image22Click(DrillContext& ctx);  // □.□ − □.□□ (40500)
void Image23Click(DrillContext& ctx);  // □ − □.□□ (4050)
void Image24Click(DrillContext& ctx);  // mixed: 36 each of categories 13-17 and 19-23 (360)
void Image25Click(DrillContext& ctx);  // up to 1000 problems drawn at random, growing integer parts

}  // namespace dotdrill
