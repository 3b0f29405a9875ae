// When two pictures of a sheet run into each other, and when a picture stays on its page: the
// rules the sheet layouts move pictures by and the sheet check finds faults by. Every picture is
// opaque, so one drawn later erases what it covers of an earlier one. A glyph keeps its strokes
// off the edges of its picture, so two neighbours that share a thin band, less than a fifth of
// the smaller picture, both still read; from a fifth on, the later one covers strokes of the
// earlier one. The layout rules that move pictures apart do so only from that point on: a sheet
// whose pictures read as drawn keeps its layout.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"

namespace dotdrill {

// The length from `from` to `to` (at least from), in 64 bits: the lengths of rectangles with
// extreme 32-bit edges do not fit 32 bits.
constexpr std::uint64_t EdgeLength(std::int32_t from, std::int32_t to) {
  return static_cast<std::uint64_t>(std::int64_t(to) - std::int64_t(from));
}

// The area two rectangles share, 0 when they do not meet; unsigned 64 bits hold the product of
// any two 32-bit lengths.
constexpr std::uint64_t SharedArea(const Rect& a, const Rect& b) {
  const std::int32_t left = std::max(a.left, b.left), right = std::min(a.right, b.right);
  const std::int32_t top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  return right > left && bottom > top ? EdgeLength(left, right) * EdgeLength(top, bottom) : 0;
}

// The area of `r`, 0 when it is empty or inverted.
constexpr std::uint64_t RectArea(const Rect& r) {
  return r.right > r.left && r.bottom > r.top ? EdgeLength(r.left, r.right) * EdgeLength(r.top, r.bottom) : 0;
}

// True when pictures in `a` and `b` share at least a fifth of the smaller one's area (the fifth
// rounded up, so that the product never overflows).
constexpr bool RunInto(const Rect& a, const Rect& b) {
  const std::uint64_t shared = SharedArea(a, b);
  const std::uint64_t smaller = std::min(RectArea(a), RectArea(b));
  return shared > 0 && shared >= smaller / 5 + (smaller % 5 != 0);
}

// True when `r` lies wholly on a page of `width` x `height`.
constexpr bool OnPage(const Rect& r, std::int32_t width, std::int32_t height) {
  return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

}  // namespace dotdrill
