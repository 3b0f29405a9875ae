#include "generators/fill_steps.h"

namespace dotdrill {

void BeginFill(DrillContext& ctx, std::int32_t family, std::int32_t lines) {
  ctx.request.OpFamily = family;
  ctx.request.SpinEdit3 = lines;
  ctx.store.Button9Click();
  ctx.store.MondaiIndex = 1;
}

void AddAddSub(DrillContext& ctx, std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  ProblemStore& s = ctx.store;
  TMondai& m = s.Current();
  m.Operand1 = operand1;
  m.Operand2 = operand2;
  m.OpCode = opcode;
  m.Answer = AddSubAnswer(operand1, operand2, opcode);
  s.MondaiCount = s.MondaiIndex;
  s.Button11Click();
  ++s.MondaiIndex;
}

void AddRecord(DrillContext& ctx, const TMondai& problem) {
  ProblemStore& s = ctx.store;
  s.Current() = problem;
  s.MondaiCount = s.MondaiIndex;
  ++s.MondaiIndex;
}

void EndFill(DrillContext& ctx) {
  ctx.store.Button10Click();
  ctx.store.MondaiIndex = 0;
}

}  // namespace dotdrill
