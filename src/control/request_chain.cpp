#include "control/request_chain.h"

namespace dotdrill {

bool CategoryClick(DrillContext& ctx, const Category& category) {
  if (!category.Available()) return false;
  category.generate(ctx);
  return true;
}

ChainResult CountButtonClick(DrillContext& ctx, const Category& category, std::int32_t count,
                             const SheetPrinterTable& printers) {
  if (!category.Available()) return ChainResult::NotAvailable;
  ctx.request.problems_per_sheet = count;
  category.generate(ctx);
  // A store without problems would leave the printers nothing to place.
  if (ctx.store.count < 1) return ChainResult::NoProblems;
  switch (PrintSheets(ctx, printers)) {
    case PrintControlResult::Printed: return ChainResult::Printed;
    case PrintControlResult::NotBuilt: return ChainResult::NotBuilt;
    case PrintControlResult::NoFamily: return ChainResult::NothingRouted;
  }
  return ChainResult::NothingRouted;
}

}  // namespace dotdrill
