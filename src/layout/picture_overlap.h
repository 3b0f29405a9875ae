// When two pictures of a sheet run into each other. Every picture is opaque, so one drawn later
// erases what it covers of an earlier one. A glyph keeps its strokes off the edges of its
// picture, so two neighbours that share a thin band, less than a fifth of the smaller picture,
// both still read; from a fifth on, the later one covers strokes of the earlier one. The layout
// rules that move pictures apart do so only from that point on: a sheet whose pictures read as
// drawn keeps its layout.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"

namespace dotdrill {

// The area two rectangles share, 0 when they do not meet; in 64 bits, as the product of two
// 32-bit lengths.
constexpr std::int64_t SharedArea(const Rect& a, const Rect& b) {
  const std::int64_t w = std::int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
  const std::int64_t h = std::int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

constexpr std::int64_t RectArea(const Rect& r) {
  const std::int64_t w = std::int64_t(r.right) - r.left;
  const std::int64_t h = std::int64_t(r.bottom) - r.top;
  return w > 0 && h > 0 ? w * h : 0;
}

// True when pictures in `a` and `b` share at least a fifth of the smaller one's area.
constexpr bool RunInto(const Rect& a, const Rect& b) {
  const std::int64_t shared = SharedArea(a, b);
  return shared > 0 && shared * 5 >= std::min(RectArea(a), RectArea(b));
}

// True when `r` lies wholly on a page of `width` x `height`.
constexpr bool OnPage(const Rect& r, std::int32_t width, std::int32_t height) {
  return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

}  // namespace dotdrill
