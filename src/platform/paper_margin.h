// The margin a sheet keeps from the paper's edge on a PDF or PNG page (a print queue's printable
// area keeps its own): printers cannot print within a few millimetres of the edge. One rule for
// the desktop's pages and the web edition's.
#pragma once

#include <cstdint>

namespace dotdrill {

// Millimetres on each side unless told otherwise, and the most that may be asked for.
inline constexpr std::int32_t kDefaultMarginMm = 5;
inline constexpr std::int32_t kMaxMarginMm = 25;

// `mm` millimetres in device pixels at `dpi`, round(mm * dpi / 25.4), in integers: both are small
// and not negative.
constexpr std::int32_t MarginPixels(std::int32_t mm, std::int32_t dpi) {
  return static_cast<std::int32_t>((std::int64_t(mm) * dpi * 10 + 127) / 254);
}

}  // namespace dotdrill
