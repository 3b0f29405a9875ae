#include "printers/addsub_horizontal_sheet.h"

#include "layout/addsub_geometry.h"
#include "layout/worksheet_frame.h"
#include "printers/addsub_answer_format.h"
#include "printers/hundredths_places.h"

namespace dotdrill {
namespace {

// Grids whose work area stands higher in the cell, so that it stays clear of the next row.
struct WorkAreaRaise {
  std::int32_t rows;
  std::int32_t cols;             // 0: any number of columns
  std::int32_t cell_height_div;  // raised by CellHeight div this
};
constexpr WorkAreaRaise kWorkAreaRaises[] = {{2, 0, 4}, {4, 2, 10}, {5, 2, 10}};

class AddSubHorizontalSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { Button3Click(ctx); }

  void ShiftCell(DrillContext& ctx, const Cell&) override {
    LayoutState& g = ctx.layout;
    if (g.ColCount == 2) g.CellX = g.CellX + g.LeftMargin;
  }

  void DrawProblem(DrillContext& ctx, const TMondai& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.HorizLength);
    const std::int32_t p = g.DigitPitch;
    const Picture sign = ctx.glyphs.Glyphs.at(problem.OpCode);

    // The problem line, written compactly with no blank places.
    g.PenY = g.CellY;
    g.PenX = g.CellX + p;
    DrawOperand(ctx, problem.Operand1, g.SmallGlyphWidth / 3);
    g.PenX += p / 2;
    DrawGlyph3(ctx, PictureRect(g.PenX, g.PenY, g.SmallGlyphWidth, g.SmallGlyphHeight), sign);
    g.PenX = g.PenX + p + p / 2;
    DrawOperand(ctx, problem.Operand2, g.SmallGlyphWidth / 4);

    // The work area: a large sign at the cell's left edge and a rule across the whole cell.
    g.PenX = g.CellX;
    g.PenY = g.CellY + (g.CellHeight * 2) / 3;
    for (const WorkAreaRaise& r : kWorkAreaRaises)
      if (g.RowCount == r.rows && (r.cols == 0 || g.ColCount == r.cols)) g.PenY -= g.CellHeight / r.cell_height_div;
    DrawGlyph3(ctx, PictureRect(g.CellX, g.PenY, g.GlyphWidth, g.GlyphHeight), sign);
    g.PenY += g.GlyphHeight;
    Printer& printer = *ctx.printer;
    printer.SetPenWidth(g.GlyphHeight / 27 + 1);
    printer.MoveTo(g.CellX, g.PenY);
    printer.LineTo(g.CellX + g.CellWidth, g.PenY);
  }

  // The answers are sized from the problem line's small glyphs, not the work area's sign.
  void BeforeAnswerSizing(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    g.GlyphHeight = g.SmallGlyphHeight;
    g.GlyphWidth = g.SmallGlyphWidth;
  }
  void AfterPageFit(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    if (g.SmallGlyphHeight > g.GlyphHeight) g.SmallGlyphHeight = g.GlyphHeight;
    if (g.SmallGlyphWidth > g.GlyphWidth) g.SmallGlyphWidth = g.GlyphWidth;
  }

  void DrawAnswer(DrillContext& ctx, std::int32_t n) override { DrawAddSubAnswer(ctx, ctx.store.SheetAnswers[n]); }

 private:
  // The large sign of the work area, a ninth of the cell wide; the line's small glyphs and its
  // pitch from the problem's HorizLength, at most seven eighths of a line high, digits at most
  // a glyph width apart and never wider than the pitch.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    g.GlyphWidth = g.CellWidth / 9;
    g.GlyphHeight = HeightForWidth(g.GlyphWidth);
    std::int32_t p = (g.CellWidth / horiz_length) * 3;
    g.SmallGlyphWidth = g.CellWidth / 9;
    g.SmallGlyphHeight = HeightForWidth(g.SmallGlyphWidth);
    if ((g.LineHeight * 7) / 8 < g.SmallGlyphHeight) {
      g.SmallGlyphHeight = (g.LineHeight * 7) / 8;
      g.SmallGlyphWidth = WidthForHeight(g.SmallGlyphHeight);
    }
    if (g.SmallGlyphWidth * 2 < p) p = g.SmallGlyphWidth * 2;
    if (g.SmallGlyphWidth > p) g.SmallGlyphWidth = p;
    g.DigitPitch = p;
  }

  // One operand from (PenX, PenY): its integer places from the highest it reaches (so no
  // leading zeros and no blank places), the point and tenths when it is not whole, the
  // hundredths when they are not 0. PenX moves past what is drawn and past the point's place.
  static void DrawOperand(DrillContext& ctx, std::int32_t v, std::int32_t point_width) {
    LayoutState& g = ctx.layout;
    const std::int32_t p = g.DigitPitch;
    auto draw_and_advance = [&](std::int32_t d) {
      DrawGlyph3(ctx, PictureRect(g.PenX, g.PenY, g.SmallGlyphWidth, g.SmallGlyphHeight), ctx.glyphs.Glyphs[d]);
      g.PenX += p;
    };
    for (int place = kThousands; place > kUnits; --place)
      if (Reaches(v, place)) draw_and_advance(IntegerDigit(v, place));
    draw_and_advance(IntegerDigit(v, kUnits));
    if (HasFraction(v))
      DrawGlyph3(ctx, PictureRect(g.PenX, g.PenY, point_width, g.SmallGlyphHeight), ctx.glyphs.Glyphs[kPointSlot]);
    g.PenX += p / 3;
    if (HasFraction(v)) draw_and_advance(Tenths(v));
    if (Hundredths(v) != 0) draw_and_advance(Hundredths(v));
  }
};

}  // namespace

void Button4Click(DrillContext& ctx) {
  AddSubHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
