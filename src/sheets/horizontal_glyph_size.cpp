/*
 * Sizes a horizontal problem line by narrowing in turn: the small glyph is cut to the line height
 * and the header's share, then the pitch to that glyph, and last the glyph's width to the pitch.
 * Each limit uses the result of the one before, so the order matters.
 */
#include "sheets/horizontal_glyph_size.h"

namespace dotdrill {

void SizeHorizontalGlyphs(LayoutState& g, std::int32_t horiz_length, const HorizontalGlyphRule& rule) {
  g.glyph_width = g.cell_width / 9;
  g.glyph_height = HeightForWidth(g.glyph_width);
  // Divides before multiplying, so the fraction is lost first: 200 over 12 with factor 2 gives 32,
  // not 33. horiz_length must not be 0.
  std::int32_t p = (g.cell_width / horiz_length) * rule.pitch_factor;
  g.small_glyph_width = g.cell_width / rule.small_divisor;
  g.small_glyph_height = HeightForWidth(g.small_glyph_width);
  if ((g.line_height * 7) / 8 < g.small_glyph_height) {
    g.small_glyph_height = (g.line_height * 7) / 8;
    g.small_glyph_width = WidthForHeight(g.small_glyph_height);
  }
  if (rule.header_denominator != 0) {
    // The header limits height and width each on its own, so the aspect may change here.
    const std::int32_t most_height = (g.header_glyph_height * rule.header_numerator) / rule.header_denominator;
    const std::int32_t most_width = (g.header_glyph_width * rule.header_numerator) / rule.header_denominator;
    if (most_height < g.small_glyph_height) g.small_glyph_height = most_height;
    if (most_width < g.small_glyph_width) g.small_glyph_width = most_width;
  }
  const std::int32_t most_pitch = (g.small_glyph_width * rule.most_pitch_halves) / 2;
  if (most_pitch < p) p = most_pitch;
  // Only the width shrinks here, so that neighbouring digits do not overlap; the height stays.
  if (g.small_glyph_width > p) g.small_glyph_width = p;
  g.digit_pitch = p;
}

}  // namespace dotdrill
