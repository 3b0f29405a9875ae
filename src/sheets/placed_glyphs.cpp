#include "sheets/placed_glyphs.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {

void DrawPlacedValue(DrillContext& ctx, const PlacedValue& value) {
  const ValueScope mark(ctx);
  for (const PlacedGlyph& glyph : value.Glyphs()) DrawGlyph3(ctx, glyph.rect, ctx.glyphs.Glyph(glyph.slot));
}

}  // namespace dotdrill
