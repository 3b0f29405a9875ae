#include "sheets/addsub_column_sheet.h"

#include <algorithm>

#include "layout/addsub_geometry.h"
#include "layout/glyph_drawing.h"
#include "layout/worksheet_hooks.h"
#include "layout/worksheet_run.h"
#include "sheets/addsub_working.h"
#include "sheets/answer_format.h"
#include "sheets/column_glyph_size.h"
#include "sheets/decimal_places.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

// Three lines a cell: the two operands and the empty line below the rule.
constexpr std::int32_t kLinesPerCell = 3;

class AddSubColumnSheet final : public WorksheetHooks {
 public:
  void Prelude(DrillContext& ctx) override { ctx.request.lines_per_problem = kLinesPerCell; }
  void Geometry(DrillContext& ctx) override { AddSubGeometry(ctx); }

  void ShiftCell(DrillContext& ctx, const Cell&) override {
    LayoutState& g = ctx.layout;
    // Two columns leave much room on the left; narrow problems move further into their cell.
    if (g.columns == 2) g.cell_x = g.cell_x + g.left_margin + g.left_margin / 3;
    if (g.max_digit_count == 2) g.cell_x = g.cell_x + g.left_margin / 3;
  }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeColumnGlyphs(g, problem.digit_count);

    // Both rows start at the same x and share int_digits, which aligns their columns.
    g.pen_x = g.cell_x + g.digit_pitch;
    g.pen_y = g.cell_y;
    g.rule_end = g.pen_x;
    DrawOperand(ctx, problem.operand1, problem.int_digits, g.glyph_width / 3, /*first_row=*/true);
    g.pen_x = g.cell_x + g.digit_pitch;
    g.pen_y = g.cell_y + g.line_height;
    DrawOperand(ctx, problem.operand2, problem.int_digits, g.glyph_width / 4, /*first_row=*/false);

    // The sign at the left edge of the cell, on the second operand's line.
    DrawGlyph3(ctx, PictureRect(g.cell_x, g.cell_y + g.line_height, g.glyph_width, g.glyph_height),
               ctx.glyphs.Glyph(problem.op_code));

    // The rule from under the sign to the right edge of the rightmost digit that raised it.
    g.pen_y = g.cell_y + 2 * g.line_height;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(g.glyph_height / 27 + 1);
    canvas.MoveTo(g.cell_x, g.pen_y);
    canvas.LineTo(g.rule_end + g.glyph_width, g.pen_y);
  }

  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawFixedColumnAnswer(ctx, record.answer, kHundredths); }

  // The answer on the line under the rule, in the operands' columns, with as many decimals as
  // the longer operand shows.
  // Red answers of two cells that would read as one: the copy's cells narrow.
  bool NarrowRedCopy(LayoutState& g) const override { return NarrowColumnCells(g); }

  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const int decimals = std::max(ShownDecimals(problem.operand1, kHundredths), ShownDecimals(problem.operand2, kHundredths));
    const AnswerColumns at = RedAnswerColumns(g, problem.int_digits);
    const GlyphSize size{g.glyph_width, g.glyph_height};
    WriteColumnAnswer(ctx, at, problem.answer, kHundredths, decimals, size, g.glyph_width / 4);
    if (!ctx.request.working) return;
    if (!AddSubWorkingFits(g, size, kLinesPerCell)) {
      ctx.working_without_room = true;
      return;
    }
    WriteAddSubWorking(ctx, problem, at, g.cell_y, size, at.strike_pen);
  }

  // With the working, the carries and borrows stand above the upper operand.
  CellLead RedCopyLead(const DrillContext& ctx, const Problem& problem, const Cell&) const override {
    if (!ctx.request.working) return {};
    LayoutState g = ctx.layout;
    SizeColumnGlyphs(g, problem.digit_count);
    return {.right = 0, .down = AddSubWorkingLead(GlyphSize{g.glyph_width, g.glyph_height})};
  }

 private:
  // The columns DrawOperand writes in, on the line under the rule.
  static AnswerColumns RedAnswerColumns(const LayoutState& g, std::int32_t int_digits) {
    const std::int32_t p = g.digit_pitch;
    AnswerColumns at;
    at.pitch = p;
    at.units_x = g.cell_x + p + (int_digits >= 2 && int_digits <= 4 ? (int_digits - 1) * p : 0);
    at.point_x = at.units_x + (int_digits >= 2 && int_digits <= 4 ? p : (p * 3) / 4);
    at.tenths_x = at.point_x + p / 3;
    at.y = g.cell_y + 2 * g.line_height + (g.line_height - g.glyph_height) / 2;
    at.strike_pen = g.glyph_height / 27 + 1;  // the rule's
    return at;
  }

  // One operand row from (pen_x, pen_y). The integer part keeps int_digits places, leading zeros
  // blank but their places reserved; the units digit is always drawn; the fraction shows the
  // point and tenths when the value is not whole, and the hundredths when they are not 0.
  static void DrawOperand(DrillContext& ctx, std::int32_t v, std::int32_t int_digits, std::int32_t point_width,
                          bool first_row) {
    LayoutState& g = ctx.layout;
    const std::int32_t p = g.digit_pitch;
    const ValueScope mark(ctx);
    // The last digit drawn, which the point follows.
    Rect last_digit{0, 0, 0, 0};
    Picture last_picture = Picture::None;
    auto draw = [&](std::int32_t d) {
      last_digit = PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height);
      last_picture = ctx.glyphs.Glyph(d);
      DrawGlyph3(ctx, last_digit, last_picture);
    };
    // The rule reaches under the rightmost digit that raises rule_end.
    auto raise = [&] {
      if (g.pen_x > g.rule_end) g.rule_end = g.pen_x;
    };

    if (int_digits >= 2 && int_digits <= 4) {
      // Places from the highest down, a full pitch each: the highest is drawn when its digit is
      // not 0, the ones below it once the value reaches them, the units always.
      const int top = int_digits - 1;
      for (int place = top; place >= kUnits; --place) {
        const std::int32_t d = IntegerDigit(v, place, kHundredths);
        const bool shown = place == kUnits || (place == top ? d != 0 : Reaches(v, place, kHundredths));
        if (shown) draw(d);
        g.pen_x += p;
      }
    } else if (int_digits == 0 || int_digits == 1) {
      // A single integer place stands closer to the point.
      draw(IntegerDigit(v, kUnits, kHundredths));
      if (int_digits == 0 && first_row) raise();
      g.pen_x += (p * 3) / 4;
    }
    // Any other int_digits leaves the integer part blank.

    if (HasFraction(v, kHundredths))
      DrawGlyph3(ctx, PictureRect(PointClearOf(last_digit, last_picture, g.pen_x), g.pen_y, point_width, g.glyph_height),
                 ctx.glyphs.Glyph(kPointSlot));
    g.pen_x += p / 3;
    if (HasFraction(v, kHundredths)) {
      draw(FractionDigit(v, 1, kHundredths));
      raise();
    }
    g.pen_x += p;
    if (ShowsFractionPlace(v, 2, kHundredths)) {
      draw(FractionDigit(v, 2, kHundredths));
      raise();
    }
  }
};

}  // namespace

void PrintAddSubColumnSheet(DrillContext& ctx) {
  AddSubColumnSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
