#include "sheets/multiply_horizontal_sheet.h"

#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "layout/muldiv_geometry.h"
#include "layout/worksheet_hooks.h"
#include "layout/worksheet_run.h"
#include "sheets/horizontal_glyph_size.h"
#include "sheets/problem_line.h"
#include "sheets/product_answer_format.h"
#include "sheets/red_answers.h"

namespace dotdrill {

namespace {

class MultiplyHorizontalSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);
    const std::int32_t p = g.digit_pitch;

    // The problem line, left-aligned after room for the work area's sign, with no blank places.
    g.pen_y = g.cell_y;
    g.pen_x = g.cell_x + p + 3 * g.glyph_width;
    DrawProblemLine(ctx, problem, GlyphSize{g.small_glyph_width, g.small_glyph_height});

    // The work area two lines down, on every grid: the large sign and a rule to the right edge
    // of the cell; the free line between the problem line and the sign takes the first factor.
    // (Not raised on a sheet of two rows: with six to eight lines a cell, a quarter cell up
    // would set the sign level with the problem line, right before it.)
    g.pen_x = g.cell_x + p + 2 * g.glyph_width;
    g.pen_y = g.cell_y + 2 * g.line_height;
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height), ctx.glyphs.Glyph(problem.op_code));
    g.pen_y += g.glyph_height;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(g.glyph_height / 27 + 1);
    canvas.MoveTo(g.pen_x, g.pen_y);
    canvas.LineTo(g.cell_x + g.cell_width, g.pen_y);
  }

  void FitAnswers(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    FitProductAnswers(ctx, grid, answers);
  }
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawProductAnswer(ctx, record.answer); }

  // "= product" after the problem line, in its glyphs.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const GlyphSize size{g.small_glyph_width, g.small_glyph_height};
    const std::int32_t p = g.digit_pitch;
    // A line too long for "= product" beside it has it on the free line under it.
    const std::int32_t line_x = g.cell_x + p + 3 * g.glyph_width;
    WriteLineAnswer(ctx, ProblemLineEnd(problem, size, p, line_x), g.cell_y, size, p, problem.answer, kTenThousandths,
                    std::nullopt, CellRightLimit(ctx, line_x - g.cell_x - p / 2), PenPosition{line_x, g.cell_y + g.line_height});
  }

 private:
  // The large sign, a ninth of the cell wide; the line's pitch from horiz_length; the line's
  // small glyphs a thirteenth of the cell wide, at most seven eighths of a line and of a header
  // glyph, digits at most a glyph width apart and never wider than the pitch.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    SizeHorizontalGlyphs(g, horiz_length,
                         {.pitch_factor = 2, .small_divisor = 13, .header_numerator = 7, .header_denominator = 8,
                          .most_pitch_halves = 4});
  }

};

}  // namespace

void PrintMultiplyHorizontalSheet(DrillContext& ctx) {
  MultiplyHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
