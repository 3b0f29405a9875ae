#include "generators/fill_steps.h"

namespace dotdrill {

void BeginFill(DrillContext& ctx, std::int32_t family, std::int32_t lines) {
  ctx.request.family = family;
  ctx.request.lines_per_problem = lines;
  ctx.store.Clear();
  ctx.store.cursor = 1;
  // A category may store no problem at all (a division category under strict limits); the
  // count then says so instead of pointing at the records the clear just zeroed.
  ctx.store.count = 0;
}

void AddAddSub(DrillContext& ctx, std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  ProblemStore& s = ctx.store;
  Problem& m = s.Current();
  m.operand1 = operand1;
  m.operand2 = operand2;
  m.op_code = opcode;
  m.answer = AddSubAnswer(operand1, operand2, opcode);
  s.count = s.cursor;
  s.ComputeLengthsAtCursor();
  ++s.cursor;
}

void AddRecord(DrillContext& ctx, const Problem& problem) {
  ProblemStore& s = ctx.store;
  s.Current() = problem;
  s.count = s.cursor;
  ++s.cursor;
}

void EndFill(DrillContext& ctx) {
  ctx.store.Shuffle();
  ctx.store.cursor = 0;
}

}  // namespace dotdrill
