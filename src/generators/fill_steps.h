// The steps that write a category's problems into the store. An enumerating category runs
// BeginFill, adds its problems one after another from index 1 and ends with EndFill (shuffle,
// cursor 0); a category drawn at random writes each drawn problem into its slot.
#pragma once

#include <cstdint>

#include "generators/generator.h"

namespace dotdrill {

// Steps 1 to 3: family, lines_per_problem, clear, cursor := 1; the count starts at 0.
void BeginFill(const GeneratorArgs& args, Family family, std::int32_t lines);
// Step 4 for an addition (kAdd) or subtraction (kSubtract): writes the problem at the cursor
// with its answer, counts it, runs the length computation and advances the cursor.
void AddAddSub(const GeneratorArgs& args, std::int32_t operand1, std::int32_t operand2, std::int32_t opcode);
// Step 4 for a problem whose layout fields the category gives itself.
void AddRecord(const GeneratorArgs& args, const Problem& problem);
// Steps 5 and 6: shuffle, cursor := 0.
void EndFill(const GeneratorArgs& args);

// Writes `problem` whole into problems[slot], leaving the cursor on the slot and the count at
// it. The step of every problem a category writes, whether enumerated or drawn at random; the
// slot's earlier content is overwritten, none of it kept.
void WriteProblemAt(const GeneratorArgs& args, std::int32_t slot, const Problem& problem);

// An addition or subtraction record: the operands, the operation, the answer and the layout
// fields of the length computation; `extra` is 0.
Problem AddSubProblem(std::int32_t operand1, std::int32_t operand2, std::int32_t opcode);

// An operand from its integer, tenths and hundredths digits, in hundredths.
constexpr std::int32_t Value(int whole, int tenths, int hundredths = 0) {
  return 100 * whole + 10 * tenths + hundredths;
}

// The answer of an addition or subtraction.
constexpr std::int32_t AddSubAnswer(std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  return opcode == kAdd ? operand1 + operand2 : operand1 - operand2;
}

}  // namespace dotdrill
