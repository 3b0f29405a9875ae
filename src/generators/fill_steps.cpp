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
  AddRecord(ctx, AddSubProblem(operand1, operand2, opcode));
}

void AddRecord(DrillContext& ctx, const Problem& problem) {
  WriteProblemAt(ctx, ctx.store.cursor, problem);
  ++ctx.store.cursor;
}

void EndFill(DrillContext& ctx) {
  ctx.store.Shuffle();
  ctx.store.cursor = 0;
}

void WriteProblemAt(DrillContext& ctx, std::int32_t slot, const Problem& problem) {
  ProblemStore& s = ctx.store;
  s.cursor = slot;
  s.Current() = problem;
  s.count = slot;
}

Problem AddSubProblem(std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  Problem m;
  m.operand1 = operand1;
  m.operand2 = operand2;
  m.op_code = opcode;
  m.answer = AddSubAnswer(operand1, operand2, opcode);
  ComputeLengths(m);
  return m;
}

}  // namespace dotdrill
