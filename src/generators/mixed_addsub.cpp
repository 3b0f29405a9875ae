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

std::int32_t DrawGrowingOperands(RandomSource& random, std::int32_t slot, TMondai& m) {
  std::int32_t attempts = 0;
  do {
    ++attempts;
    // Two statements each, so the draws come in their fixed order: r and its values, then the
    // growing term.
    m.Operand1 = DrawLargeOperand(random, m.Operand1);
    m.Operand1 = m.Operand1 + random.Random(100 * slot);
    m.Operand2 = DrawLargeOperand(random, m.Operand2);
    m.Operand2 = m.Operand2 + random.Random(80 * slot);
  } while ((m.Operand1 % 100 == 0 && m.Operand2 % 100 == 0) || m.Operand1 < 2 || m.Operand2 < 2);
  return attempts;
}

void Image27Click(DrillContext& ctx) {
  ctx.request.OpFamily = kFamilyAddSub;
  ctx.request.SpinEdit3 = 4;
  ProblemStore& s = ctx.store;
  RandomSource& random = ctx.Random();
  for (std::int32_t slot = 1; slot <= 1000; ++slot) {
    // Each slot starts from a zeroed record, so that a kept value (r = 2) on the first attempt
    // is 0 and the category never depends on what an earlier category left in the store.
    TMondai& m = s.mondai[slot];
    m = TMondai{};
    DrawGrowingOperands(random, slot, m);
    if (random.Random(2) == 1) {
      m.OpCode = kAdd;
    } else {
      // The drawn first operand becomes the difference.
      m.OpCode = kSubtract;
      m.Operand1 = m.Operand1 + m.Operand2;
    }
    s.MondaiIndex = slot;
    s.Button11Click();
    m.Answer = AddSubAnswer(m.Operand1, m.Operand2, m.OpCode);
    s.MondaiCount = slot;
  }
}

}  // namespace dotdrill
