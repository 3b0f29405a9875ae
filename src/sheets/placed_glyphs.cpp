#include "sheets/placed_glyphs.h"

#include "layout/worksheet_frame.h"

namespace dotdrill {

void DrawPlacedValue(DrillContext& ctx, const PlacedValue& value) {
  for (const PlacedGlyph& glyph : value.Glyphs()) DrawGlyph3(ctx, glyph.rect, ctx.glyphs.Glyph(glyph.slot));
}

}  // namespace dotdrill
