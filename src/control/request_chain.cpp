#include "control/request_chain.h"

namespace dotdrill {

void CategoryClick(DrillContext& ctx, const Category& category) { category.Generate(ctx); }

RunRefusal CountButtonClick(DrillContext& ctx, const Category& category, std::int32_t count,
                            const SheetLayoutTable& layouts) {
  ctx.request.problems_per_sheet = count;
  category.Generate(ctx);
  return PrintStore(ctx, layouts);
}

RunRefusal PrintStore(DrillContext& ctx, const SheetLayoutTable& layouts) {
  // A store without problems would leave the sheet layouts nothing to place. A division print run
  // clears the remainder mode when it ends, also without a sheet; the run that did not start
  // leaves the request the same way.
  if (ctx.store.count < 1) {
    if (ctx.request.family == Family::Divide) ctx.request.remainder_mode = RemainderMode::Hidden;
    return RunRefusal::NoProblems;
  }
  return PrintSheets(ctx, layouts);
}

}  // namespace dotdrill
