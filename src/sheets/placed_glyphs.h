// The pictures of one written value before they are drawn: where each goes and which glyph slot
// it shows. The value writers place a value first and then draw it, so that a sheet layout can measure
// where a value would reach (to keep it clear of its neighbours) with the very arithmetic that
// draws it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

#include "context/drill_context.h"
#include "platform/canvas.h"
#include "platform/picture_overlap.h"

namespace dotdrill {

// One picture of a value: its rectangle and its glyph slot (a digit 0 to 9, or kPointSlot).
struct PlacedGlyph {
  Rect rect;
  std::int32_t slot = 0;
};

// The pictures of a value in drawing order (at most four integer places, the point and four
// decimals), and the pen's x after the value.
class PlacedValue {
 public:
  static constexpr std::size_t kMostGlyphs = 9;

  void Add(const Rect& rect, std::int32_t slot) {
    assert(count_ < kMostGlyphs);
    glyphs_[count_++] = PlacedGlyph{rect, slot};
  }
  std::span<const PlacedGlyph> Glyphs() const { return {glyphs_.data(), count_}; }

  std::int32_t end_x = 0;

 private:
  std::array<PlacedGlyph, kMostGlyphs> glyphs_{};
  std::size_t count_ = 0;
};

// The ink of `value` as drawn with the context's glyphs, for keeping it apart from its neighbours.
ValueInk InkOf(const DrillContext& ctx, const PlacedValue& value);

// Draws every picture of `value`, each three times, in order, marked as one value.
void DrawPlacedValue(DrillContext& ctx, const PlacedValue& value);

}  // namespace dotdrill
