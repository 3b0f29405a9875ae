/*
 * Splits a multiplication into shifted partial products, finds how far left they reach, and draws
 * them with the rule that closes them. Counting, measuring and drawing each rebuild the same list
 * from the problem. A caller can therefore check the room before anything is drawn.
 */
#include "sheets/multiply_working.h"

#include <algorithm>

#include "layout/glyph_drawing.h"
#include "sheets/column_working.h"
#include "sheets/decimal_places.h"

namespace dotdrill {
namespace {

std::vector<PartialProduct> LinesOf(const Problem& problem) {
  const std::vector<PartialProduct> lines =
      PartialProducts(WrittenDigits(problem.operand1, kHundredths), WrittenDigits(problem.operand2, kHundredths));
  // A single partial product would only repeat the product's digits, so it becomes an empty list.
  return lines.size() > 1 ? lines : std::vector<PartialProduct>{};
}

int DigitCount(std::int64_t v) {
  int n = 1;
  for (; v >= 10; v /= 10) ++n;
  return n;
}

}  // namespace

int PartialProductLines(const Problem& problem) { return static_cast<int>(LinesOf(problem).size()); }

std::int32_t PartialProductsLeft(const Problem& problem, const ProductWorkingPlaces& at) {
  // Without partial products this start value is the result. A value of 246 with shift 1 at pitch
  // 20 begins 3 pitches, or 60, left of last_column.
  std::int32_t left = at.last_column;
  for (const PartialProduct& line : LinesOf(problem))
    left = std::min(left, at.last_column - (line.shift + DigitCount(line.value) - 1) * at.pitch);
  return left;
}

void WriteProductWorking(DrillContext& ctx, const Problem& problem, const ProductWorkingPlaces& at,
                         std::int32_t product_left) {
  const std::vector<PartialProduct> lines = LinesOf(problem);
  std::int32_t y = at.first_line;
  for (const PartialProduct& line : lines) {
    std::int32_t x = at.last_column - line.shift * at.pitch;
    const ValueScope value(ctx);
    // Digits go from the units leftwards; testing after the drawing lets a value of 0 still show
    // one digit.
    for (std::int64_t v = line.value;; v /= 10, x -= at.pitch) {
      DrawGlyph3(ctx, PictureRect(x, y, at.digit.width, at.digit.height), ctx.glyphs.Glyph(static_cast<int>(v % 10)));
      if (v < 10) break;
    }
    y += at.line_height;
  }
  const std::int32_t second_rule = at.rule_y + static_cast<std::int32_t>(lines.size()) * at.line_height;
  Canvas& canvas = *ctx.canvas;
  canvas.SetPenWidth(at.pen);
  canvas.MoveTo(std::min({at.rule_left, PartialProductsLeft(problem, at), product_left}), second_rule);
  canvas.LineTo(at.rule_right, second_rule);
}

}  // namespace dotdrill
