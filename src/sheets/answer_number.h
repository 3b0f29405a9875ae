// The circled number before each answer in the answer sections of the problem collections.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "platform/canvas.h"

namespace dotdrill {

// A circled number, before a problem or an answer, is drawn four times, every other picture three.
inline constexpr int kCircledStrokes = 4;

// The number of an answer whose digits stand on the line at y: it starts at x, stands a little
// higher and is larger than the answer's digits (small_glyph_height h high), about 1.6 h high.
constexpr Rect AnswerNumberRect(std::int32_t x, std::int32_t y, std::int32_t h) {
  return Rect{x, y - (h * 13) / 45, x + (h * 101) / 80, y + (h * 121) / 90};
}

// The height of that number.
constexpr std::int32_t AnswerNumberHeight(std::int32_t h) { return (h * 13) / 45 + (h * 121) / 90; }

// How far right of the number's left edge the answer's digits start.
constexpr std::int32_t AnswerNumberAdvance(std::int32_t h) { return (h * 142) / 90; }

// The distance of two answer lines whose numbers would run into each other a glyph height apart:
// a number's height and a quarter of a small glyph.
constexpr std::int32_t AnswerNumberLineStep(std::int32_t h) { return AnswerNumberHeight(h) + h / 4; }

// Draws the circled `number` of an answer at the pen in the small glyphs and moves pen_x to where
// the answer's digits start.
void DrawAnswerNumber(DrillContext& ctx, std::int32_t number);

}  // namespace dotdrill
