#include "platform/checking_printer.h"

namespace dotdrill {

void CheckingPrinter::StretchDraw(const Rect& r, Picture) {
  const bool room = std::int64_t(r.Right) - r.Left > 0 && std::int64_t(r.Bottom) - r.Top > 0;
  if (!room && !first_empty_) first_empty_ = r;
}

}  // namespace dotdrill
