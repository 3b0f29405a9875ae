#include "printers/addsub_column_sheet.h"

#include "layout/addsub_geometry.h"
#include "layout/worksheet_frame.h"
#include "printers/addsub_answer_format.h"
#include "printers/hundredths_places.h"

namespace dotdrill {
namespace {

// Three lines a cell: the two operands and the empty line below the rule.
constexpr std::int32_t kLinesPerCell = 3;

class AddSubColumnSheet final : public WorksheetHooks {
 public:
  void Prelude(DrillContext& ctx) override { ctx.request.SpinEdit3 = kLinesPerCell; }
  void Geometry(DrillContext& ctx) override { Button3Click(ctx); }

  void ShiftCell(DrillContext& ctx, const Cell&) override {
    LayoutState& g = ctx.layout;
    // Two columns leave much room on the left; narrow problems move further into their cell.
    if (g.ColCount == 2) g.CellX = g.CellX + g.LeftMargin + g.LeftMargin / 3;
    if (g.MaxDigitCount == 2) g.CellX = g.CellX + g.LeftMargin / 3;
  }

  void DrawProblem(DrillContext& ctx, const TMondai& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.DigitCount);

    // Both rows start at the same x and share IntDigits, which aligns their columns.
    g.PenX = g.CellX + g.DigitPitch;
    g.PenY = g.CellY;
    g.RuleEnd = g.PenX;
    DrawOperand(ctx, problem.Operand1, problem.IntDigits, g.GlyphWidth / 3, /*first_row=*/true);
    g.PenX = g.CellX + g.DigitPitch;
    g.PenY = g.CellY + g.LineHeight;
    DrawOperand(ctx, problem.Operand2, problem.IntDigits, g.GlyphWidth / 4, /*first_row=*/false);

    // The sign at the left edge of the cell, on the second operand's line.
    DrawGlyph3(ctx, PictureRect(g.CellX, g.CellY + g.LineHeight, g.GlyphWidth, g.GlyphHeight),
               ctx.glyphs.Glyphs.at(problem.OpCode));

    // The rule from under the sign to the right edge of the rightmost digit that raised it.
    g.PenY = g.CellY + 2 * g.LineHeight;
    Printer& printer = *ctx.printer;
    printer.SetPenWidth(g.GlyphHeight / 27 + 1);
    printer.MoveTo(g.CellX, g.PenY);
    printer.LineTo(g.RuleEnd + g.GlyphWidth, g.PenY);
  }

  void DrawAnswer(DrillContext& ctx, std::int32_t n) override { DrawAddSubAnswer(ctx, ctx.store.SheetAnswers[n]); }

 private:
  // DigitPitch and the glyph size of one problem: as wide as the cell allows for its DigitCount,
  // at most seven eighths of a line high, and digits at most a glyph width apart.
  static void SizeGlyphs(LayoutState& g, std::int32_t digit_count) {
    std::int32_t p = (g.CellWidth * 3) / (digit_count * 3 + 2);
    g.GlyphWidth = p;
    g.GlyphHeight = HeightForWidth(p);
    if ((g.LineHeight * 7) / 8 < g.GlyphHeight) {
      g.GlyphHeight = (g.LineHeight * 7) / 8;
      g.GlyphWidth = WidthForHeight(g.GlyphHeight);
    }
    if (g.GlyphWidth * 2 < p) p = g.GlyphWidth * 2;
    g.DigitPitch = p;
  }

  // One operand row from (PenX, PenY). The integer part keeps IntDigits places, leading zeros
  // blank but their places reserved; the units digit is always drawn; the fraction shows the
  // point and tenths when the value is not whole, and the hundredths when they are not 0.
  static void DrawOperand(DrillContext& ctx, std::int32_t v, std::int32_t int_digits, std::int32_t point_width,
                          bool first_row) {
    LayoutState& g = ctx.layout;
    const std::int32_t p = g.DigitPitch;
    auto draw = [&](std::int32_t d) {
      DrawGlyph3(ctx, PictureRect(g.PenX, g.PenY, g.GlyphWidth, g.GlyphHeight), ctx.glyphs.Glyphs[d]);
    };
    // The rule reaches under the rightmost digit that raises RuleEnd.
    auto raise = [&] {
      if (g.PenX > g.RuleEnd) g.RuleEnd = g.PenX;
    };

    if (int_digits >= 2 && int_digits <= 4) {
      // Places from the highest down, a full pitch each: the highest is drawn when its digit is
      // not 0, the ones below it once the value reaches them, the units always.
      const int top = int_digits - 1;
      for (int place = top; place >= kUnits; --place) {
        const std::int32_t d = IntegerDigit(v, place);
        const bool shown = place == kUnits || (place == top ? d != 0 : Reaches(v, place));
        if (shown) draw(d);
        g.PenX += p;
      }
    } else if (int_digits == 0 || int_digits == 1) {
      // A single integer place stands closer to the point.
      draw(IntegerDigit(v, kUnits));
      if (int_digits == 0 && first_row) raise();
      g.PenX += (p * 3) / 4;
    }
    // Any other IntDigits leaves the integer part blank.

    if (HasFraction(v))
      DrawGlyph3(ctx, PictureRect(g.PenX, g.PenY, point_width, g.GlyphHeight), ctx.glyphs.Glyphs[kPointSlot]);
    g.PenX += p / 3;
    if (HasFraction(v)) {
      draw(Tenths(v));
      raise();
    }
    g.PenX += p;
    if (Hundredths(v) != 0) {
      draw(Hundredths(v));
      raise();
    }
  }
};

}  // namespace

void Button2Click(DrillContext& ctx) {
  AddSubColumnSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
