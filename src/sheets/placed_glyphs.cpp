/*
 * Measures and draws a placed value from the same rectangles and glyph slots, so both agree while
 * the context's glyphs stay unchanged.
 */
#include "sheets/placed_glyphs.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {

ValueInk InkOf(const DrillContext& ctx, const PlacedValue& value) {
  ValueInk ink;
  for (const PlacedGlyph& glyph : value.Glyphs()) AddGlyphInk(ink, glyph.rect, ctx.glyphs.Glyph(glyph.slot));
  return ink;
}

void DrawPlacedValue(DrillContext& ctx, const PlacedValue& value) {
  const ValueScope mark(ctx);
  for (const PlacedGlyph& glyph : value.Glyphs()) DrawGlyph3(ctx, glyph.rect, ctx.glyphs.Glyph(glyph.slot));
}

}  // namespace dotdrill
