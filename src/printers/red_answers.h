// The answers of the red answer copy, written where a pupil writes them: under the rule of a
// column problem, digit by digit in the problem's columns, or after a problem line as
// "= answer". Each writer draws in whatever ink the frame has set, every picture three times as
// the sheets draw their handwriting.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "printers/decimal_places.h"
#include "printers/problem_line.h"
#include "store/problem.h"

namespace dotdrill {

// The glyph slot of the equals sign.
inline constexpr int kEqualsSlot = 15;

// Where the places of a column answer go: the left edge of the units digit, of the first
// decimal and of the point, the distance between two integer (or two decimal) columns, and the
// line's top.
struct AnswerColumns {
  std::int32_t units_x = 0;
  std::int32_t tenths_x = 0;
  std::int32_t point_x = 0;
  std::int32_t pitch = 0;
  std::int32_t y = 0;
};

// Writes `v` in its columns: the integer places leftwards from the units as far as v reaches
// (the units always), then, when `decimals` is not 0, the point (point_width wide) and exactly
// `decimals` decimal places from tenths_x, zeros included, as the written algorithm leaves them.
void WriteColumnAnswer(DrillContext& ctx, const AnswerColumns& at, std::int32_t v, DecimalScale scale, int decimals,
                       GlyphSize size, std::int32_t point_width);

// The decimal places a value shows: 0, 1 or up to the scale's places, ending at its last
// non-zero one.
int ShownDecimals(std::int32_t v, DecimalScale scale);

// The pen's x after the problem line DrawProblemLine writes from x at `pitch` in `size`.
std::int32_t ProblemLineEnd(const Problem& problem, GlyphSize size, std::int32_t pitch, std::int32_t x);

// "= answer" after a line that ends at line_end: the equals sign half a pitch on, as the line's
// sign stands after its first term, and the answer a pitch and a half after the sign, compact as
// the line's terms, its point a quarter of a picture wide. Returns the pen's x after the answer.
std::int32_t WriteEqualsAnswer(DrillContext& ctx, std::int32_t line_end, std::int32_t y, GlyphSize size,
                               std::int32_t pitch, std::int32_t v, DecimalScale scale);

// The word あまり and the remainder `v` (in ten-thousandths) after x: the word half a pitch on,
// three quarters of a picture high and standing on the line's foot as 名前 does, the remainder
// half a pitch after the word, compact. Returns the pen's x after the remainder.
std::int32_t WriteRemainderWord(DrillContext& ctx, std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch,
                                std::int32_t v);

// The width of the word あまり for pictures of `size`.
std::int32_t RemainderWordWidth(GlyphSize size);

}  // namespace dotdrill
