#include "printers/multiply_column_sheet.h"

#include <algorithm>

#include "layout/muldiv_geometry.h"
#include "layout/worksheet_frame.h"
#include "printers/column_glyph_size.h"
#include "printers/decimal_places.h"
#include "printers/product_answer_format.h"

namespace dotdrill {
namespace {

// The sign column stands three glyph widths into the cell, the first digit column one pitch
// further.
constexpr std::int32_t kSignColumnGlyphs = 3;

class MultiplyColumnSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeColumnGlyphs(g, problem.digit_count);
    const std::int32_t sign_x = g.cell_x + kSignColumnGlyphs * g.glyph_width;
    const std::int32_t first_column = sign_x + g.digit_pitch;

    g.rule_end = first_column;
    g.pen_y = g.cell_y;
    DrawFactor(ctx, problem.operand1, problem.operand2, problem.int_digits, first_column, g.glyph_width / 3);
    g.pen_y = g.cell_y + g.line_height;
    DrawFactor(ctx, problem.operand2, problem.operand1, problem.int_digits, first_column, g.glyph_width / 4);

    DrawGlyph3(ctx, PictureRect(sign_x, g.cell_y + g.line_height, g.glyph_width, g.glyph_height),
               ctx.glyphs.Glyph(problem.op_code));

    // The rule from the sign column to the right edge of the last decimal digit.
    const std::int32_t rule_y = g.cell_y + 2 * g.line_height;
    Printer& printer = *ctx.printer;
    printer.SetPenWidth(g.glyph_height / 27 + 1);
    printer.MoveTo(sign_x, rule_y);
    printer.LineTo(g.rule_end + g.glyph_width, rule_y);
  }

  void AfterAnswerSizing(DrillContext& ctx) override { FitProductAnswers(ctx.layout); }
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawProductAnswer(ctx, record.answer); }

 private:
  // Factor `a` on the line at pen_y, `other` being the factor on the other line. A factor with
  // fewer decimal places starts one pitch further right per place, so that the last digits of
  // both stand in one column; the points need not line up. The integer part keeps int_digits
  // columns (a tens 0 blank), the units always drawn; the point and the decimal digits only as
  // far as the factor has them. Decimal digits raise rule_end.
  static void DrawFactor(DrillContext& ctx, std::int32_t a, std::int32_t other, std::int32_t int_digits,
                         std::int32_t first_column, std::int32_t point_width) {
    LayoutState& g = ctx.layout;
    const std::int32_t p = g.digit_pitch;
    auto draw = [&](std::int32_t d) {
      DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height), ctx.glyphs.Glyph(d));
    };
    auto raise = [&] { g.rule_end = std::max(g.rule_end, g.pen_x); };

    g.pen_x = first_column;
    if (!ShowsFractionPlace(a, 2, kHundredths) && ShowsFractionPlace(other, 2, kHundredths)) g.pen_x += p;
    if (!HasFraction(a, kHundredths) && HasFraction(other, kHundredths)) g.pen_x += p;

    if (int_digits == 2) {
      const std::int32_t tens = IntegerDigit(a, kTens, kHundredths);
      if (tens != 0) draw(tens);
      g.pen_x += p;
    }
    draw(IntegerDigit(a, kUnits, kHundredths));
    // The point stands in the gap between the units and the tenths column.
    g.pen_x += (p * 2) / 3;
    if (HasFraction(a, kHundredths))
      DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, point_width, g.glyph_height), ctx.glyphs.Glyph(kPointSlot));
    g.pen_x += p / 3;
    if (HasFraction(a, kHundredths)) {
      draw(FractionDigit(a, 1, kHundredths));
      raise();
    }
    g.pen_x += p;
    if (ShowsFractionPlace(a, 2, kHundredths)) {
      draw(FractionDigit(a, 2, kHundredths));
      raise();
    }
  }
};

}  // namespace

void PrintMultiplyColumnSheet(DrillContext& ctx) {
  MultiplyColumnSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
