// The answers of the red answer copy, written where a pupil writes them: under the rule of a
// column problem, digit by digit in the problem's columns, or after a problem line as
// "= answer". Each writer draws in whatever ink the frame has set, every picture three times as
// the sheets draw their handwriting.
#pragma once

#include <cstdint>
#include <optional>

#include "context/drill_context.h"
#include "layout/answer_section.h"
#include "sheets/decimal_places.h"
#include "sheets/problem_line.h"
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
  // When not 0, the decimals' trailing zeros are struck through, as a pupil strikes them out:
  // each with a slanted stroke of this width from the lower left to the upper right of its ink,
  // and the point with them when no decimal is left after it.
  std::int32_t strike_pen = 0;
};

// Writes `v` in its columns: the integer places leftwards from the units as far as v reaches
// (the units always), then, when `decimals` is not 0, the point (point_width wide) and exactly
// `decimals` decimal places from tenths_x, zeros included, as the written algorithm leaves them;
// with at.strike_pen, its trailing zeros struck through.
void WriteColumnAnswer(DrillContext& ctx, const AnswerColumns& at, std::int32_t v, DecimalScale scale, int decimals,
                       GlyphSize size, std::int32_t point_width);

// The decimal places a value shows: 0, 1 or up to the scale's places, ending at its last
// non-zero one.
int ShownDecimals(std::int32_t v, DecimalScale scale);

// The pen's x after the problem line DrawProblemLine writes from x at `pitch` in `size`.
std::int32_t ProblemLineEnd(const Problem& problem, GlyphSize size, std::int32_t pitch, std::int32_t x);

// "= answer" after a line that ends at line_end (the pen's x after its last term): the equals
// sign a quarter pitch on and the answer a pitch and a quarter after the sign, compact as the
// line's terms, its point a quarter of a picture wide; with a remainder (in ten-thousandths),
// あまり and the remainder after it, the word three quarters of a picture high and standing on
// the line's foot as 名前 does. When next_line is given and it would reach past right_limit or
// past its cell's right edge, it starts from there instead, the pen standing where the line's
// pen would; where it still
// reaches past right_limit, it narrows (pitch and pictures) until it ends there, centred on the
// line's height. Returns the pen's x after the last picture's place.
// `apart_from`, when given, is the ink of the value that follows on the line (the next column's
// circled number): the answer narrows also until its last value stands apart from it.
std::int32_t WriteLineAnswer(DrillContext& ctx, std::int32_t line_end, std::int32_t y, GlyphSize size,
                             std::int32_t pitch, std::int32_t v, DecimalScale scale,
                             std::optional<std::int32_t> remainder, std::int32_t right_limit,
                             std::optional<PenPosition> next_line, const ValueInk* apart_from = nullptr);

// あまり and the remainder `v` (in ten-thousandths) after x on the line at y, as WriteLineAnswer
// writes them; from next_line instead when they would reach past right_limit or past the cell's
// right edge.
void WriteRemainder(DrillContext& ctx, std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch,
                    std::int32_t v, std::int32_t right_limit, PenPosition next_line);

// The right edge that the red answers of the cell at cell_x stay left of: `lead` right of the
// next cell's left edge (where the next cell's first picture on the same line starts), or the
// page's right edge.
std::int32_t CellRightLimit(DrillContext& ctx, std::int32_t lead = 0);

// The right edge that a red answer in a problem collection stays left of, written in pictures
// of `size` at `pitch`: clear of the next column's circled number by as much as two values on a
// line stand apart (a digit's ink, and twice the gap between two of its digits), or the page's
// right edge in the last column.
std::int32_t CollectionRightLimit(DrillContext& ctx, GlyphSize size, std::int32_t pitch);

// The ink of the next column's circled number, drawn into `number`, that a collection's red
// answer keeps apart from; nothing in the last column.
std::optional<ValueInk> NextColumnNumber(DrillContext& ctx, const Rect& number, Picture picture);

// The width of the word あまり for pictures of `size`.
std::int32_t RemainderWordWidth(GlyphSize size);

}  // namespace dotdrill
