// When two pictures of a sheet run into each other, when one covers the other's ink, when two
// written values stand apart, and when a picture stays on its page: the rules the sheet layouts
// move pictures by and the sheet check finds faults by. Every picture is opaque, so one drawn
// later erases what it covers of an earlier one: covering even a pixel of an earlier picture's
// ink (its ink box, platform/ink_boxes.h) is a fault, and the layouts' mends move pictures only
// where that happens or where two values would read as one, so a sheet whose pictures read as
// drawn keeps its layout. Two pictures that share a fifth or more of the smaller one's area run
// into each other whatever their ink.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/ink_boxes.h"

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

// True when a picture drawn into `later` covers a pixel or more of the ink that `picture` left
// in `earlier`: pictures are opaque, so even a sliver of a stroke they cover is gone.
inline bool CoversInk(const Rect& later, const Rect& earlier, Picture picture) {
  return SharedArea(later, InkRect(earlier, picture)) > 0;
}

// True when either of two pictures, whichever is drawn later, would cover ink of the other.
inline bool InkMeets(const Rect& a, Picture a_picture, const Rect& b, Picture b_picture) {
  return CoversInk(a, b, b_picture) || CoversInk(b, a, a_picture);
}

// The ink of one written value on a line (its digits and its point, or a circled number), left
// to right, the widest ink of a digit in it and the rows its digits' ink spans (the point's ink
// sits low and does not count).
struct ValueInk {
  std::vector<Rect> glyphs;  // the glyphs' ink rectangles, ordered by their left edge
  std::int32_t digit_width = 0;
  std::int32_t top = 0, bottom = 0;  // of the digits' ink; empty while there is none
};

// Adds to `value` the ink of `picture` drawn into `drawn`, unless it has none.
inline void AddGlyphInk(ValueInk& value, const Rect& drawn, Picture picture) {
  const Rect ink = InkRect(drawn, picture);
  if (ink.right <= ink.left || ink.bottom <= ink.top) return;
  auto at = std::upper_bound(value.glyphs.begin(), value.glyphs.end(), ink,
                             [](const Rect& a, const Rect& b) { return a.left < b.left; });
  value.glyphs.insert(at, ink);
  if (picture == Picture::Point) return;
  value.digit_width = std::max(value.digit_width, ink.right - ink.left);
  const bool first = value.bottom <= value.top;
  value.top = first ? ink.top : std::min(value.top, ink.top);
  value.bottom = first ? ink.bottom : std::max(value.bottom, ink.bottom);
}

// True when ink spanning rows top_a..bottom_a and ink spanning top_b..bottom_b stand on one
// line: they share at least half the rows of the shorter one.
constexpr bool OnOneLine(std::int32_t top_a, std::int32_t bottom_a, std::int32_t top_b, std::int32_t bottom_b) {
  const std::int64_t shared = std::int64_t(std::min(bottom_a, bottom_b)) - std::max(top_a, top_b);
  const std::int64_t smaller = std::min(std::int64_t(bottom_a) - top_a, std::int64_t(bottom_b) - top_b);
  return smaller > 0 && shared > 0 && 2 * shared >= smaller;
}

// How far `right`, a value to the right of `left` on the same line, must move further right to
// read as a value of its own, 0 when it does: the two must stand apart, ink to ink, by at least
// the ink width of a digit of the narrower one and by at least twice the widest gap between the
// glyphs inside either of them. A value without ink stands apart from anything.
inline std::int64_t ApartShortfall(const ValueInk& left, const ValueInk& right) {
  if (left.glyphs.empty() || right.glyphs.empty()) return 0;
  auto widest_gap = [](const ValueInk& v) {
    std::int64_t widest = 0;
    for (std::size_t i = 1; i < v.glyphs.size(); ++i)
      widest = std::max(widest, std::int64_t(v.glyphs[i].left) - v.glyphs[i - 1].right);
    return widest;
  };
  std::int32_t left_end = left.glyphs.front().right;
  for (const Rect& r : left.glyphs) left_end = std::max(left_end, r.right);
  const std::int64_t gap = std::int64_t(right.glyphs.front().left) - left_end;
  const std::int64_t digit = std::min(left.digit_width, right.digit_width);
  const std::int64_t needed = std::max(digit, 2 * std::max(widest_gap(left), widest_gap(right)));
  return std::max<std::int64_t>(0, needed - gap);
}

// True when `right`, a value to the right of `left` on the same line, reads as a value of its
// own (ApartShortfall is 0).
inline bool ValuesStandApart(const ValueInk& left, const ValueInk& right) { return ApartShortfall(left, right) == 0; }

// True when `r` lies wholly on a page of `width` x `height`.
constexpr bool OnPage(const Rect& r, std::int32_t width, std::int32_t height) {
  return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

}  // namespace dotdrill
