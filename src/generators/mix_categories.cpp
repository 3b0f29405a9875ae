#include "generators/mix_categories.h"

namespace dotdrill {

void MixCategories(DrillContext& ctx, std::initializer_list<Generator> sources) {
  ProblemStore& s = ctx.store;
  ctx.request.OpFamily = kFamilyAddSub;
  ctx.request.SpinEdit3 = 4;
  s.StockIndex = 1;
  for (Generator generate : sources) {
    generate(ctx);
    s.MondaiIndex = 1;
    for (int n = 0; n < kMixPerCategory; ++n) {
      s.MondaiStock[s.StockIndex] = s.mondai[s.MondaiIndex];
      ++s.MondaiIndex;
      ++s.StockIndex;
    }
  }
  s.MondaiCount = s.StockIndex - 1;
  s.Button9Click();
  for (std::int32_t k = 1; k <= s.MondaiCount; ++k) s.mondai[k] = s.MondaiStock[k];
  s.Button10Click();
  s.StockIndex = 0;
}

}  // namespace dotdrill
