/*
 * Notes the first rectangle without room and draws nothing.
 */
#include "platform/checking_printer.h"

namespace dotdrill {

void CheckingPrinter::StretchDraw(const Rect& r, Picture) {
  // Widened first, since the difference of two 32-bit edges can overflow 32 bits.
  const bool room = std::int64_t(r.right) - r.left > 0 && std::int64_t(r.bottom) - r.top > 0;
  if (!room && !first_empty_) first_empty_ = r;
}

}  // namespace dotdrill
