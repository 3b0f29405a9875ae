/*
 * Each generator wipes and refills the same store, so its first 36 shuffled problems are set aside
 * in the stock before the next one runs, and the collected stock is finally copied back and
 * shuffled.
 */
#include "generators/mix_categories.h"

namespace dotdrill {

void MixCategories(const GeneratorArgs& args, std::initializer_list<Generator> sources) {
  ProblemStore& s = args.store;
  args.request.family = Family::AddSub;
  args.request.lines_per_problem = 4;
  s.stock_index = 1;
  for (Generator generate : sources) {
    generate(args);
    s.cursor = 1;
    for (int n = 0; n < kMixPerCategory; ++n) {
      s.Stock(s.stock_index) = s.problems[s.cursor];
      ++s.cursor;
      ++s.stock_index;
    }
  }
  s.count = s.stock_index - 1;
  s.Clear();
  for (std::int32_t k = 1; k <= s.count; ++k) s.problems[k] = s.Stock(k);
  s.Shuffle();
  s.stock_index = 0;
}

}  // namespace dotdrill
