#include "control/request_chain.h"

namespace dotdrill {

void CategoryClick(DrillContext& ctx, const Category& category) { category.Generate(ctx); }

ChainResult CountButtonClick(DrillContext& ctx, const Category& category, std::int32_t count,
                             const SheetPrinterTable& printers) {
  ctx.request.problems_per_sheet = count;
  category.Generate(ctx);
  return PrintStore(ctx, printers);
}

ChainResult PrintStore(DrillContext& ctx, const SheetPrinterTable& printers) {
  // A store without problems would leave the printers nothing to place. A division print run
  // clears the remainder mode when it ends, also without a sheet; the run that did not start
  // leaves the request the same way.
  if (ctx.store.count < 1) {
    if (ctx.request.family == Family::Divide) ctx.request.remainder_mode = 0;
    return ChainResult::NoProblems;
  }
  switch (PrintSheets(ctx, printers)) {
    case PrintControlResult::Ran: return ChainResult::Ran;
    case PrintControlResult::NoFamily: return ChainResult::NothingRouted;
    case PrintControlResult::NeedsPortrait: return ChainResult::NeedsPortrait;
  }
  return ChainResult::NothingRouted;
}

}  // namespace dotdrill
