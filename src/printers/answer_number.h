// The circled number before each answer in the answer sections of the problem collections.
#pragma once

#include <cstdint>

#include "platform/printer.h"

namespace dotdrill {

// The number of an answer whose digits stand on the line at y: it starts at x, stands a little
// higher and is larger than the answer's digits (small_glyph_height h high), about 1.6 h high.
constexpr Rect AnswerNumberRect(std::int32_t x, std::int32_t y, std::int32_t h) {
  return Rect{x, y - (h * 13) / 45, x + (h * 101) / 80, y + (h * 121) / 90};
}

// The height of that number.
constexpr std::int32_t AnswerNumberHeight(std::int32_t h) { return (h * 13) / 45 + (h * 121) / 90; }

// How far right of the number's left edge the answer's digits start.
constexpr std::int32_t AnswerNumberAdvance(std::int32_t h) { return (h * 142) / 90; }

}  // namespace dotdrill
