#include "generators/fill_steps.h"

namespace dotdrill {

void BeginFill(const GeneratorArgs& args, Family family, std::int32_t lines) {
  args.request.family = family;
  args.request.lines_per_problem = lines;
  args.store.Clear();
  args.store.cursor = 1;
  // A category may store no problem at all (a division category under strict limits); the
  // count then says so instead of pointing at the records the clear just zeroed.
  args.store.count = 0;
}

void AddAddSub(const GeneratorArgs& args, std::int32_t operand1, std::int32_t operand2, std::int32_t opcode) {
  AddRecord(args, AddSubProblem(operand1, operand2, opcode));
}

void AddRecord(const GeneratorArgs& args, const Problem& problem) {
  WriteProblemAt(args, args.store.cursor, problem);
  ++args.store.cursor;
}

void EndFill(const GeneratorArgs& args) {
  args.store.Shuffle();
  args.store.cursor = 0;
}

void WriteProblemAt(const GeneratorArgs& args, std::int32_t slot, const Problem& problem) {
  ProblemStore& s = args.store;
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
