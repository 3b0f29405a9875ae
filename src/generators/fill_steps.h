// The fill steps shared by every enumerating category: set the family and lines, clear the
// store, write the problems from index 1, shuffle, and leave the cursor at 0.
#pragma once

#include <cstdint>

#include "context/drill_context.h"

namespace dotdrill {

// Steps 1 to 3: family, lines_per_problem, clear, cursor := 1; the count starts at 0.
void BeginFill(DrillContext& ctx, std::int32_t family, std::int32_t lines);
// Step 4 for an addition (kAdd) or subtraction (kSubtract): writes the problem at the cursor
// with its answer, counts it, runs the length computation and advances the cursor.
void AddAddSub(DrillContext& ctx, std::int32_t operand1, std::int32_t operand2, std::int32_t opcode);
// Step 4 for a problem whose layout fields the category gives itself.
void AddRecord(DrillContext& ctx, const Problem& problem);
// Steps 5 and 6: shuffle, cursor := 0.
void EndFill(DrillContext& ctx);

// An operand from its integer, tenths and hundredths digits, in hundredths.
constexpr std::int32_t Value(int whole, int tenths, int hundredths = 0) {
  return 100 * whole + 10 * tenths + hundredths;
}

// The answer of an addition or subtraction.
constexpr std::int32_t AddSubAnswer(std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  return opcode == kAdd ? operand1 + operand2 : operand1 - operand2;
}

}  // namespace dotdrill
