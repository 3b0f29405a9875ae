// The thirteen subtraction categories: ten enumerations of one problem shape each, two mixed
// categories built from them, and one category drawn at random whose numbers grow with the
// attempt number. No difference is ever negative.
#pragma once

#include "generators/generator.h"

namespace dotdrill {

void Image13Click(const GeneratorArgs& args);  // □.□ − □.□, tenths differ (3600)
void Image14Click(const GeneratorArgs& args);  // 1.□ − 0.□ = 0.□ (36)
void Image15Click(const GeneratorArgs& args);  // □.□ − □ (405)
void Image16Click(const GeneratorArgs& args);  // □.□ − □.□ = whole number (495)
void Image17Click(const GeneratorArgs& args);  // □ − □.□ (405)
void Image18Click(const GeneratorArgs& args);  // mixed: 36 each of categories 13 to 17 (180)
void Image19Click(const GeneratorArgs& args);  // □.□□ − □.□□ (405450)
void Image20Click(const GeneratorArgs& args);  // □.□□ − □.□ (40500)
void Image21Click(const GeneratorArgs& args);  // □.□□ − □ (4050)
void Image22Click(const GeneratorArgs& args);  // □.□ − □.□□ (40500)
void Image23Click(const GeneratorArgs& args);  // □ − □.□□ (4050)
void Image24Click(const GeneratorArgs& args);  // mixed: 36 each of categories 13-17 and 19-23 (360)
void Image25Click(const GeneratorArgs& args);  // up to 1000 problems drawn at random, growing integer parts

}  // namespace dotdrill
