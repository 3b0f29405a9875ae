// The small marks of the working (途中の式) in a red copy: the size of a carried or reduced digit
// beside the problem's own digits, where it stands above a digit, and the short stroke that
// strikes a digit out. Drawn in whatever ink the frame has set.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "platform/canvas.h"
#include "sheets/problem_line.h"

namespace dotdrill {

// The marks are half as high as the problem's digits, in the digits' aspect; a mark smaller
// than this many pixels high would not read, and its sheet has no room for the working.
inline constexpr std::int32_t kLeastMarkHeight = 8;

// The size of the small marks beside digits of `digit` size.
GlyphSize MarkSize(GlyphSize digit);

// The white between a mark and the digit under it.
std::int32_t MarkGap(GlyphSize digit);

// How much room a row of marks takes above a row of digits: the mark and its gap.
std::int32_t MarkBand(GlyphSize digit);

// Draws digit `d` as a small mark above the digit place whose picture starts at (x, top) in
// `digit` size, centred over it.
void DrawMarkAbove(DrillContext& ctx, std::int32_t x, std::int32_t top, GlyphSize digit, std::int32_t d);

// Strikes out the picture drawn at `drawn` with a short slanted stroke from the lower left to
// the upper right of its ink, `pen` wide.
void StrikeOut(DrillContext& ctx, const Rect& drawn, Picture picture, std::int32_t pen);

}  // namespace dotdrill
