#include "app/checked_run.h"

#include <chrono>
#include <memory>
#include <random>

#include "platform/checking_printer.h"

namespace dotdrill {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
         (std::uint64_t(std::random_device{}()) << 32);
}

CheckedRun CheckRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetPrinterTable& printers, std::int32_t page_width, std::int32_t page_height) {
  // The generators start from a cleared store, so the copy needs the request, the layout and
  // glyph values and the random source, not the store's records.
  RandomSource random = ctx.Random();
  auto copy = std::make_unique<DrillContext>(random);
  copy->request = ctx.request;
  copy->layout = ctx.layout;
  copy->glyphs = ctx.glyphs;
  CheckingPrinter checker(page_width, page_height);
  CheckedRun run;
  {
    const DeviceBinding bound(*copy, checker);
    run.chain = CountButtonClick(*copy, category, count, printers);
  }
  run.documents = checker.Documents();
  if (run.chain != ChainResult::Printed) run.check = RunCheck::Refused;
  else if (checker.FirstEmpty()) run.check = RunCheck::PageTooSmall;
  return run;
}

}  // namespace dotdrill
