// How a sheet puts its pictures on the page: the red ink of the answer copy, a picture's
// rectangle from a corner and a size, the point's glyph slot, the repeated drawing of a glyph and
// the mark around the pictures of one written value.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "platform/canvas.h"

namespace dotdrill {

// The ink of the red answer copy.
struct Ink {
  std::uint8_t red = 0, green = 0, blue = 0;
};
inline constexpr Ink kRedInk{220, 0, 0};

// The rectangle of a picture w wide and h high with its top-left corner at (x, y).
constexpr Rect PictureRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Rect{x, y, x + w, y + h};
}

// The glyph slot of the decimal point (ctx.glyphs.Glyph); the digits are slots 0 to 9 and the
// operator signs the slots of their op_code.
inline constexpr int kPointSlot = 10;

// Where a decimal point meant to stand at `x` after the digit `digit` drawn into `digit_rect`
// starts: at `x`, unless the point's opaque picture would cover the digit's ink there; then
// where that ink ends, so the digit stays whole.
std::int32_t PointClearOf(const Rect& digit_rect, Picture digit, std::int32_t x);

// Every handwritten picture on a sheet is drawn three times into one and the same rectangle;
// DrawGlyph takes the count for the few pictures drawn another number of times.
void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times);
inline void DrawGlyph3(DrillContext& ctx, const Rect& r, Picture picture) { DrawGlyph(ctx, r, picture, 3); }

// Marks the pictures drawn while it lives as one written value (ctx.values, when the run keeps
// value marks): an operand, an answer, a remainder or a problem's circled number.
class ValueScope {
 public:
  explicit ValueScope(DrillContext& ctx) : marks_(ctx.values) {
    if (marks_) marks_->BeginValue();
  }
  ~ValueScope() {
    if (marks_) marks_->EndValue();
  }
  ValueScope(const ValueScope&) = delete;
  ValueScope& operator=(const ValueScope&) = delete;

 private:
  ValueMarks* marks_;
};

}  // namespace dotdrill
