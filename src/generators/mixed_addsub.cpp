#include "generators/mixed_addsub.h"

#include "generators/addition.h"
#include "generators/fill_steps.h"
#include "generators/mix_categories.h"
#include "generators/subtraction.h"

namespace dotdrill {

void Image26Click(DrillContext& ctx) {
  MixCategories(ctx, {Image1Click, Image2Click, Image3Click, Image4Click, Image6Click, Image7Click, Image8Click,
                      Image9Click, Image10Click, Image13Click, Image14Click, Image15Click, Image16Click,
                      Image17Click, Image19Click, Image20Click, Image21Click, Image22Click, Image23Click});
}

std::int32_t DrawGrowingOperands(RandomSource& random, std::int32_t slot, Problem& m) {
  std::int32_t attempts = 0;
  do {
    ++attempts;
    // Two statements each, so the draws come in their fixed order: r and its values, then the
    // growing term.
    m.operand1 = DrawLargeOperand(random, m.operand1);
    m.operand1 = m.operand1 + random.Random(100 * slot);
    m.operand2 = DrawLargeOperand(random, m.operand2);
    m.operand2 = m.operand2 + random.Random(80 * slot);
  } while ((m.operand1 % 100 == 0 && m.operand2 % 100 == 0) || m.operand1 < 2 || m.operand2 < 2);
  return attempts;
}

void Image27Click(DrillContext& ctx) {
  ctx.request.family = kFamilyAddSub;
  ctx.request.lines_per_problem = 4;
  ProblemStore& s = ctx.store;
  RandomSource& random = ctx.Random();
  for (std::int32_t slot = 1; slot <= 1000; ++slot) {
    // Each slot starts from a zeroed record, so that a kept value (r = 2) on the first attempt
    // is 0 and the category never depends on what an earlier category left in the store.
    Problem& m = s.problems[slot];
    m = Problem{};
    DrawGrowingOperands(random, slot, m);
    if (random.Random(2) == 1) {
      m.op_code = kAdd;
    } else {
      // The drawn first operand becomes the difference.
      m.op_code = kSubtract;
      m.operand1 = m.operand1 + m.operand2;
    }
    s.cursor = slot;
    s.ComputeLengthsAtCursor();
    m.answer = AddSubAnswer(m.operand1, m.operand2, m.op_code);
    s.count = slot;
  }
}

}  // namespace dotdrill
