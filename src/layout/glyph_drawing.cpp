/*
 * Stretches a picture onto the page canvas repeatedly.
 */
#include "layout/glyph_drawing.h"

namespace dotdrill {

void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times) {
  // Zero or negative times draws nothing.
  for (int i = 0; i < times; ++i) ctx.canvas->StretchDraw(r, picture);
}

}  // namespace dotdrill
