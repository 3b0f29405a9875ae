// The header line at the top of every sheet: 名前 and its parentheses, and with the full
// header the date, the score box and 点.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "layout/worksheet_hooks.h"

namespace dotdrill {

// The sheet's header line. The name field: 名前 and a pair of parentheses up to the right margin. With the full header
// (request.header) the line also holds the date, room for the month, 月, room for the day and 日
// from the left margin, and at the right margin a box for the score followed by 点; the closing
// parenthesis then stands before the box. Everything stays within the band of the parentheses,
// so the problem area does not move.
void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks);

// Where the full header puts its parts on a line whose top is `top`: 月, 日 and 点 are drawn
// like 名前, in its band from a quarter of a header glyph below the top to a header glyph below
// it, one and a half header glyphs wide; the score box is four header glyphs wide and as high as
// the parentheses.
struct FullHeaderPlaces {
  Rect month, day, score;
  Rect score_box;
  std::int32_t closing_parenthesis_x = 0;
};
FullHeaderPlaces PlaceFullHeader(const LayoutState& g, std::int32_t top);

}  // namespace dotdrill
