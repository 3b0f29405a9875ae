#include "printers/multiply_horizontal_sheet.h"

#include "layout/muldiv_geometry.h"
#include "layout/worksheet_frame.h"
#include "printers/product_answer_format.h"

namespace dotdrill {

namespace {

class MultiplyHorizontalSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);
    const std::int32_t p = g.digit_pitch;
    const Picture sign = ctx.glyphs.Glyph(problem.op_code);

    // The problem line, left-aligned after room for the work area's sign, with no blank places.
    g.pen_y = g.cell_y;
    g.pen_x = g.cell_x + p + 3 * g.glyph_width;
    DrawFactor(ctx, problem.operand1, g.small_glyph_width / 3);
    g.pen_x += p / 2;
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.small_glyph_width, g.small_glyph_height), sign);
    g.pen_x = g.pen_x + p + p / 2;
    DrawFactor(ctx, problem.operand2, g.small_glyph_width / 4);

    // The work area two lines down, a quarter cell higher on a sheet of two rows so that it
    // keeps clear of the next row: the large sign and a rule to the right edge of the cell.
    g.pen_x = g.cell_x + p + 2 * g.glyph_width;
    g.pen_y = g.cell_y + 2 * g.line_height;
    if (g.row_count == 2) g.pen_y -= g.cell_height / 4;
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height), sign);
    g.pen_y += g.glyph_height;
    Printer& printer = *ctx.printer;
    printer.SetPenWidth(g.glyph_height / 27 + 1);
    printer.MoveTo(g.pen_x, g.pen_y);
    printer.LineTo(g.cell_x + g.cell_width, g.pen_y);
  }

  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawProductAnswer(ctx, record.answer); }

 private:
  // The large sign, a ninth of the cell wide; the line's pitch from horiz_length; the line's
  // small glyphs a thirteenth of the cell wide, at most seven eighths of a line and of a header
  // glyph, digits at most a glyph width apart and never wider than the pitch.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    g.glyph_width = g.cell_width / 9;
    g.glyph_height = HeightForWidth(g.glyph_width);
    std::int32_t p = (g.cell_width / horiz_length) * 2;
    g.small_glyph_width = g.cell_width / 13;
    g.small_glyph_height = HeightForWidth(g.small_glyph_width);
    if ((g.line_height * 7) / 8 < g.small_glyph_height) {
      g.small_glyph_height = (g.line_height * 7) / 8;
      g.small_glyph_width = WidthForHeight(g.small_glyph_height);
    }
    // The header limits height and width each on its own, so the aspect may change here.
    if ((g.header_glyph_height * 7) / 8 < g.small_glyph_height) g.small_glyph_height = (g.header_glyph_height * 7) / 8;
    if ((g.header_glyph_width * 7) / 8 < g.small_glyph_width) g.small_glyph_width = (g.header_glyph_width * 7) / 8;
    if (g.small_glyph_width * 2 < p) p = g.small_glyph_width * 2;
    if (g.small_glyph_width > p) g.small_glyph_width = p;
    g.digit_pitch = p;
  }

  // One factor in hundredths from (pen_x, pen_y): its integer places from the highest it
  // reaches, the point and tenths when it is not whole, the hundredths when they are not 0.
  // pen_x moves past what is drawn and past the point's place.
  static void DrawFactor(DrillContext& ctx, std::int32_t a, std::int32_t point_width) {
    LayoutState& g = ctx.layout;
    const std::int32_t p = g.digit_pitch;
    auto draw_and_advance = [&](std::int32_t d) {
      DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.small_glyph_width, g.small_glyph_height), ctx.glyphs.Glyph(d));
      g.pen_x += p;
    };
    if ((a / 10000) % 10 != 0) draw_and_advance((a / 10000) % 10);
    if (a > 999) draw_and_advance((a % 10000) / 1000);
    draw_and_advance((a % 1000) / 100);
    if (a % 100 != 0)
      DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, point_width, g.small_glyph_height), ctx.glyphs.Glyph(kPointSlot));
    g.pen_x += p / 3;
    if (a % 100 != 0) draw_and_advance((a % 100) / 10);
    if (a % 10 != 0) draw_and_advance(a % 10);
  }
};

}  // namespace

void PrintMultiplyHorizontalSheet(DrillContext& ctx) {
  MultiplyHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
