// The answer format of the multiplication sheets: a product in ten-thousandths (0.42 is 4200),
// in fixed columns for up to four integer and four decimal places, in the small answer glyphs.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "context/layout_state.h"
#include "layout/sheet_answers.h"
#include "layout/worksheet_hooks.h"
#include "sheets/placed_glyphs.h"
#include "sheets/problem_line.h"

namespace dotdrill {

// Draws `product` from the grid position (pen_x, pen_y) with pictures small_glyph_width x
// small_glyph_height and columns answer_pitch apart: thousands, hundreds, tens and units in the
// first four columns (leading zeros left blank, the units always drawn), then the point a third
// of a pitch wide and as many decimal places as the product needs, trailing zeros dropped
// (10.0000 shows as 10, 0.0010 as 0.001). Values of 10000 or more lose their higher places.
// pen_x and pen_y are left as they are.
void DrawProductAnswer(DrillContext& ctx, std::int32_t product);
// The pictures DrawProductAnswer draws for `product` at the grid position (x, y).
PlacedValue PlaceProductAnswer(std::int32_t product, std::int32_t x, std::int32_t y, std::int32_t pitch,
                               GlyphSize size);

// The last step of the answer sizing of every sheet that shows products, with the answers of the
// section in the frame's grid. The widest product, eight digits and the point, spans 7 1/3
// answer pitches and a glyph, and the answers stand cell_width apart, so wide products in large
// glyphs (answers only on the separate sheet, whose glyphs are not fitted to the page) may reach
// the next answer. When, at the sizes the sizing left, a picture of one answer would run into a
// picture of another (a fifth of the smaller one covered, see platform/picture_overlap.h) or leave
// the page, answer_pitch becomes cell_width div 9 and the answer glyphs at most two thirds of it
// wide, in their aspect, which leaves a whole pitch between any two answers. Otherwise the sizes
// stand as they are: a sheet whose products are narrow keeps its large answers.
void FitProductAnswers(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers);

}  // namespace dotdrill
