#include "platform/ink_boxes.h"

#include <array>

namespace dotdrill {
namespace {

// One row per picture, in the order of Picture: the artwork's width and height, then its ink's
// left, top, right and bottom. Written by artwork/tools/ink_boxes; a test checks it against the
// artwork.
constexpr std::array<InkBox, kPictureCount> kInkBoxes = {{
    {0, 0, 0, 0, 0, 0},  // none
    {101, 142, 15, 14, 86, 128},  // digit0
    {101, 142, 33, 15, 68, 126},  // digit1
    {101, 142, 13, 14, 88, 125},  // digit2
    {101, 142, 14, 14, 87, 128},  // digit3
    {101, 142, 10, 15, 91, 126},  // digit4
    {101, 142, 14, 16, 87, 128},  // digit5
    {101, 142, 14, 14, 87, 127},  // digit6
    {101, 142, 16, 16, 85, 127},  // digit7
    {101, 142, 14, 15, 87, 127},  // digit8
    {101, 142, 12, 15, 88, 127},  // digit9
    {34, 142, 3, 102, 26, 125},  // point
    {101, 142, 12, 33, 89, 109},  // plus
    {101, 142, 12, 66, 89, 76},  // minus
    {101, 142, 14, 33, 87, 109},  // times
    {101, 142, 9, 31, 92, 111},  // divide
    {101, 142, 13, 52, 88, 90},  // equals
    {61, 142, 2, 109, 59, 125},  // ellipsis
    {35, 113, 5, 5, 29, 108},  // lparen
    {35, 113, 6, 5, 30, 108},  // rparen
    {264, 106, 38, 8, 226, 98},  // name
    {319, 345, 16, 20, 300, 320},  // cup
    {101, 142, 3, 23, 98, 119},  // circled1
    {101, 142, 3, 23, 98, 119},  // circled2
    {101, 142, 3, 23, 98, 119},  // circled3
    {101, 142, 3, 23, 98, 119},  // circled4
    {101, 142, 3, 23, 98, 119},  // circled5
    {101, 142, 3, 23, 98, 119},  // circled6
    {101, 142, 3, 23, 98, 119},  // circled7
    {101, 142, 3, 23, 98, 119},  // circled8
    {101, 142, 3, 23, 98, 119},  // circled9
    {101, 142, 3, 23, 98, 119},  // circled10
    {101, 142, 3, 23, 98, 119},  // circled11
    {101, 142, 3, 23, 98, 119},  // circled12
    {101, 142, 3, 23, 98, 119},  // circled13
    {101, 142, 3, 23, 98, 119},  // circled14
    {101, 142, 3, 23, 98, 119},  // circled15
    {101, 142, 3, 23, 98, 119},  // circled16
    {101, 142, 3, 23, 98, 119},  // circled17
    {101, 142, 3, 23, 98, 119},  // circled18
    {101, 142, 3, 23, 98, 119},  // circled19
    {101, 142, 3, 23, 98, 119},  // circled20
    {101, 142, 3, 23, 98, 119},  // circled21
    {101, 142, 3, 23, 98, 119},  // circled22
    {101, 142, 3, 23, 98, 119},  // circled23
    {101, 142, 3, 23, 98, 119},  // circled24
    {101, 142, 3, 23, 98, 119},  // circled25
    {101, 142, 3, 23, 98, 119},  // circled26
    {101, 142, 3, 23, 98, 119},  // circled27
    {101, 142, 3, 23, 98, 119},  // circled28
    {101, 142, 3, 23, 98, 119},  // circled29
    {101, 142, 3, 23, 98, 119},  // circled30
    {132, 106, 32, 15, 100, 99},  // month
    {132, 106, 38, 18, 94, 97},  // day
    {132, 106, 23, 11, 109, 98},  // score
    {360, 106, 49, 8, 311, 98},  // amari
}};

constexpr InkBox kNoInk{};

// a * b / c rounded down or up, for the non-negative lengths of a picture and its rectangle.
std::int64_t ScaleDown(std::int64_t a, std::int64_t b, std::int64_t c) { return a * b / c; }
std::int64_t ScaleUp(std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b + c - 1) / c; }

}  // namespace

const InkBox& InkBoxOf(Picture picture) {
  const int i = static_cast<int>(picture);
  return i > 0 && i < kPictureCount ? kInkBoxes[static_cast<std::size_t>(i)] : kNoInk;
}

Rect InkRect(const Rect& drawn, Picture picture) {
  const InkBox& ink = InkBoxOf(picture);
  if (ink.Empty() || drawn.right <= drawn.left || drawn.bottom <= drawn.top) return Rect{0, 0, 0, 0};
  const std::int64_t w = std::int64_t(drawn.right) - drawn.left;
  const std::int64_t h = std::int64_t(drawn.bottom) - drawn.top;
  // Every result lies within the drawn rectangle, so it fits its 32-bit edges.
  return Rect{static_cast<std::int32_t>(drawn.left + ScaleDown(ink.left, w, ink.width)),
              static_cast<std::int32_t>(drawn.top + ScaleDown(ink.top, h, ink.height)),
              static_cast<std::int32_t>(drawn.left + ScaleUp(ink.right, w, ink.width)),
              static_cast<std::int32_t>(drawn.top + ScaleUp(ink.bottom, h, ink.height))};
}

}  // namespace dotdrill
