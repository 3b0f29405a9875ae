// A count-button click checked before it prints: the whole chain runs first on a copy of the
// request's state against a checking device of the target's page, so that a sheet the page has
// no room for, or one that needs portrait paper, is refused before anything is written or sent.
// The copy has its own random source copied from the context's, so the check draws the same
// problems as the run that follows it when the source is reproducible (both front ends seed it).
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "control/category_table.h"
#include "control/request_chain.h"

namespace dotdrill {

enum class RunCheck {
  Fits,          // the chain printed and every picture had room: print it for real
  Refused,       // the chain itself refused (see `chain`): nothing to print
  PageTooSmall,  // some picture would be drawn into an empty or inverted rectangle
};

struct CheckedRun {
  RunCheck check = RunCheck::Fits;
  ChainResult chain = ChainResult::Printed;
  int documents = 0;  // documents the run would print
};

// A seed from the clock and the system's entropy, for a reproducible source that differs from
// run to run.
std::uint64_t ClockSeed();

// Leaves `ctx` as it was. `page_width` x `page_height` is the printable area of the device the
// run is meant for.
CheckedRun CheckRun(DrillContext& ctx, const Category& category, std::int32_t count,
                    const SheetPrinterTable& printers, std::int32_t page_width, std::int32_t page_height);

}  // namespace dotdrill
