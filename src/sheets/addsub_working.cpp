/*
 * Places the small marks of a written sum or difference above the upper operand. The lead gives
 * the height of the band they need, the fit check adds that band to the cell's lines, and the
 * writer turns each carry or borrow into a mark at its column's x. The caller checks the fit
 * first, as the writer does not.
 */
#include "sheets/addsub_working.h"

#include <algorithm>

#include "layout/glyph_drawing.h"
#include "sheets/column_working.h"
#include "sheets/decimal_places.h"
#include "sheets/working_marks.h"

namespace dotdrill {
namespace {

// The left edge of `column` in the columns of `at`.
std::int32_t ColumnX(const AnswerColumns& at, Column column) {
  // Columns from 0 up run left from the units; negative ones are decimals, so -1 is at tenths_x
  // and -2 one pitch right of it.
  if (column >= 0) return at.units_x - column * at.pitch;
  return at.tenths_x + (-column - 1) * at.pitch;
}

// Whether the operand row of `v` shows a digit in `column`, as the column sheet writes it.
bool Shows(std::int32_t v, Column column) {
  if (column == kUnits) return true;
  if (column > 0) return Reaches(v, column, kHundredths);
  return ShowsFractionPlace(v, -column, kHundredths);
}

}  // namespace

std::int32_t AddSubWorkingLead(GlyphSize digit) { return MarkBand(digit); }

bool AddSubWorkingFits(const LayoutState& g, GlyphSize digit, std::int32_t lines) {
  return MarkSize(digit).height >= kLeastMarkHeight &&
         AddSubWorkingLead(digit) + lines * g.line_height + MarkGap(digit) <= g.row_pitch;
}

void WriteAddSubWorking(DrillContext& ctx, const Problem& problem, const AnswerColumns& at, std::int32_t top,
                        GlyphSize digit, std::int32_t pen) {
  const Column lowest =
      -std::max(ShownDecimals(problem.operand1, kHundredths), ShownDecimals(problem.operand2, kHundredths));
  if (problem.op_code == kSubtract) {
    for (const Borrow& b : DifferenceBorrows(problem.operand1, problem.operand2, lowest, kHundredths)) {
      const std::int32_t x = ColumnX(at, b.column);
      // A place the operand leaves blank has no digit to strike but still gets its mark: in 5 -
      // 1.25 the 9 stands over the empty tenths.
      if (Shows(problem.operand1, b.column)) {
        const std::int32_t d = ColumnDigit(problem.operand1, b.column, kHundredths);
        StrikeOut(ctx, PictureRect(x, top, digit.width, digit.height), ctx.glyphs.Glyph(d), pen);
      }
      DrawMarkAbove(ctx, x, top, digit, b.reduced);
    }
    return;
  }
  // Two digits and a carry make at most 9 + 9 + 1 = 19, so the mark is always 1.
  for (const Carry& c : SumCarries(problem.operand1, problem.operand2, lowest, kHundredths))
    DrawMarkAbove(ctx, ColumnX(at, c.column), top, digit, 1);
}

}  // namespace dotdrill
