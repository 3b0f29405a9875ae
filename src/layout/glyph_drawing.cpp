#include "layout/glyph_drawing.h"

#include <algorithm>

#include "platform/ink_boxes.h"

namespace dotdrill {

void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times) {
  for (int i = 0; i < times; ++i) ctx.canvas->StretchDraw(r, picture);
}

std::int32_t PointClearOf(const Rect& digit_rect, Picture digit, std::int32_t x) {
  const Rect ink = InkRect(digit_rect, digit);
  if (ink.right <= ink.left) return x;
  return std::max(x, ink.right);
}

}  // namespace dotdrill
