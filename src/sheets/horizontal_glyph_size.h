// The glyph sizes and digit pitch of one problem on a horizontal sheet, shared by the horizontal
// sheets of addition/subtraction, multiplication and division: the work area's large picture (a
// sign or the division bracket) a ninth of the cell wide, and the problem line's small glyphs and
// pitch from the problem's length class, the small glyphs at most seven eighths of a line high.
// The sheets differ in the factors of the rule.
#pragma once

#include <cstdint>

#include "context/layout_state.h"

namespace dotdrill {

struct HorizontalGlyphRule {
  // The pitch that fits the line: (cell_width / horiz_length) times this.
  std::int32_t pitch_factor = 1;
  // The small glyph is cell_width over this wide.
  std::int32_t small_divisor = 9;
  // The small glyph's height and width, each on its own, at most header_numerator /
  // header_denominator of the header's pictures; no such limit when header_denominator is 0.
  std::int32_t header_numerator = 0;
  std::int32_t header_denominator = 0;
  // The pitch at most this many half small glyphs.
  std::int32_t most_pitch_halves = 4;
};

// Sets glyph_width, glyph_height, small_glyph_width, small_glyph_height and digit_pitch from
// cell_width, line_height, the header's pictures and the problem's horiz_length. The small glyph
// is never wider than the pitch.
void SizeHorizontalGlyphs(LayoutState& g, std::int32_t horiz_length, const HorizontalGlyphRule& rule);

}  // namespace dotdrill
