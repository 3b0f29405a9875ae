#include "sheets/addsub_horizontal_sheet.h"

#include "layout/addsub_geometry.h"
#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "layout/worksheet_hooks.h"
#include "layout/worksheet_run.h"
#include "sheets/answer_format.h"
#include "sheets/horizontal_glyph_size.h"
#include "sheets/problem_line.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

// Grids whose work area stands higher in the cell, so that it stays clear of the next row.
struct WorkAreaRaise {
  std::int32_t rows;
  std::int32_t columns;          // 0: any number of columns
  std::int32_t cell_height_div;  // raised by cell_height div this
};
constexpr WorkAreaRaise kWorkAreaRaises[] = {{2, 0, 4}, {4, 2, 10}, {5, 2, 10}};

class AddSubHorizontalSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { AddSubGeometry(ctx); }

  void ShiftCell(DrillContext& ctx, const Cell&) override {
    LayoutState& g = ctx.layout;
    if (g.columns == 2) g.cell_x = g.cell_x + g.left_margin;
  }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);
    const std::int32_t p = g.digit_pitch;
    const Picture sign = ctx.glyphs.Glyph(problem.op_code);

    // The problem line, written compactly with no blank places.
    g.pen_y = g.cell_y;
    g.pen_x = g.cell_x + p;
    DrawProblemLine(ctx, problem, GlyphSize{g.small_glyph_width, g.small_glyph_height});

    // The work area: a large sign at the cell's left edge and a rule across the whole cell.
    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y + (g.cell_height * 2) / 3;
    for (const WorkAreaRaise& r : kWorkAreaRaises)
      if (g.row_count == r.rows && (r.columns == 0 || g.columns == r.columns)) g.pen_y -= g.cell_height / r.cell_height_div;
    DrawGlyph3(ctx, PictureRect(g.cell_x, g.pen_y, g.glyph_width, g.glyph_height), sign);
    g.pen_y += g.glyph_height;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(g.glyph_height / 27 + 1);
    canvas.MoveTo(g.cell_x, g.pen_y);
    canvas.LineTo(g.cell_x + g.cell_width, g.pen_y);
  }

  // The answers are sized from the problem line's small glyphs, not the work area's sign.
  void BeforeAnswerSizing(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    g.glyph_height = g.small_glyph_height;
    g.glyph_width = g.small_glyph_width;
  }
  void AfterPageFit(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    if (g.small_glyph_height > g.glyph_height) g.small_glyph_height = g.glyph_height;
    if (g.small_glyph_width > g.glyph_width) g.small_glyph_width = g.glyph_width;
  }

  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawFixedColumnAnswer(ctx, record.answer, kHundredths); }

  // "= answer" after the problem line, in its glyphs.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const GlyphSize size{g.small_glyph_width, g.small_glyph_height};
    const std::int32_t p = g.digit_pitch;
    // A line too long for "= answer" beside it has it on the next line, from the line's start.
    WriteLineAnswer(ctx, ProblemLineEnd(problem, size, p, g.cell_x + p), g.cell_y, size, p, problem.answer,
                    kHundredths, std::nullopt, CellRightLimit(ctx, p / 2), PenPosition{g.cell_x + p, g.cell_y + g.line_height});
  }

 private:
  // The large sign of the work area, a ninth of the cell wide; the line's small glyphs and its
  // pitch from the problem's horiz_length, at most seven eighths of a line high, digits at most
  // a glyph width apart and never wider than the pitch.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    SizeHorizontalGlyphs(g, horiz_length, {.pitch_factor = 3, .small_divisor = 9, .most_pitch_halves = 4});
  }
};

}  // namespace

void PrintAddSubHorizontalSheet(DrillContext& ctx) {
  AddSubHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
