/*
 * Sizes, places and draws the small working digits and the strike stroke; MarkBand and
 * DrawMarkAbove share MarkSize and MarkGap, so reserved room matches the drawn mark.
 */
#include "sheets/working_marks.h"

#include <algorithm>

#include "layout/glyph_drawing.h"
#include "platform/ink_boxes.h"

namespace dotdrill {

GlyphSize MarkSize(GlyphSize digit) {
  const std::int32_t height = digit.height / 2;
  return GlyphSize{std::min(digit.width, WidthForHeight(height)), height};
}

std::int32_t MarkGap(GlyphSize digit) { return digit.height / 12 + 1; }

std::int32_t MarkBand(GlyphSize digit) { return MarkSize(digit).height + MarkGap(digit); }

void DrawMarkAbove(DrillContext& ctx, std::int32_t x, std::int32_t top, GlyphSize digit, std::int32_t d) {
  const GlyphSize mark = MarkSize(digit);
  const ValueScope value(ctx);
  // For a digit 48 high the mark is 24 and the gap 5, so it spans top - 29 to top - 5.
  DrawGlyph3(ctx, PictureRect(x + (digit.width - mark.width) / 2, top - MarkGap(digit) - mark.height, mark.width,
                              mark.height),
             ctx.glyphs.Glyph(d));
}

void StrikeOut(DrillContext& ctx, const Rect& drawn, Picture picture, std::int32_t pen) {
  const Rect ink = InkRect(drawn, picture);
  // A picture without ink leaves nothing to strike, so the pen stays untouched.
  if (ink.right <= ink.left) return;
  Canvas& canvas = *ctx.canvas;
  canvas.SetPenWidth(pen);
  canvas.MoveTo(ink.left, ink.bottom);
  canvas.LineTo(ink.right, ink.top);
}

}  // namespace dotdrill
