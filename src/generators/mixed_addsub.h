// The two categories that put additions and subtractions on one sheet: a mixed build from every
// enumerated addition and subtraction category, and 1000 problems drawn at random whose numbers
// grow from problem to problem.
#pragma once

#include <cstdint>

#include "generators/generator.h"

namespace dotdrill {

// Category 26: mixed: 36 each of nine addition and ten subtraction categories (684)
void GenerateMixedAdditionsAndSubtractions(const GeneratorArgs& args);
// Category 27: 1000 problems drawn at random, each + or −, growing numbers
void GenerateLargeAdditionsAndSubtractions(const GeneratorArgs& args);

// The operand draw of slot `slot` of GenerateLargeAdditionsAndSubtractions: each operand is
// drawn by DrawLargeOperand from its current value in `m` and gets a growing term, [0, 100*slot) for operand1 and
// [0, 80*slot) for operand2; repeated until neither operand is below 0.02 and not both are
// whole. A repeat starts from the values just computed, so a kept value (r = 2) adds a further
// growing term. Returns the number of attempts made (at least 1).
std::int32_t DrawGrowingOperands(RandomSource& random, std::int32_t slot, Problem& m);

}  // namespace dotdrill
