#include "sheets/divide_horizontal_sheet.h"

#include "layout/muldiv_geometry.h"
#include "layout/worksheet_run.h"
#include "sheets/division_sheet_parts.h"
#include "sheets/horizontal_glyph_size.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

class DivideHorizontalSheet final : public FourPlaceQuotientHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);

    // The problem line in the small glyphs: dividend ÷ divisor.
    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    DrawDivisionLine(ctx, problem, GlyphSize{g.small_glyph_width, g.small_glyph_height}, 4);

    // Two glyph heights lower, one pitch in: an empty bracket in the glyph size for the working.
    g.pen_x = g.cell_x + g.digit_pitch;
    g.pen_y = g.cell_y + g.glyph_height * 2;
    // The overline gives each of the int_digits places one and a half pitches.
    DrawDivisionBracket(ctx, {.depth = g.glyph_height - g.glyph_height / 8,
                              .pen_width = g.glyph_height / 30 + 1,
                              .overline_length = ((g.digit_pitch * 3) / 2) * problem.int_digits + g.glyph_width / 2});
  }

  // The answers and the next sheet's header work from the problem line's glyph.
  void AfterWalk(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    g.glyph_height = g.small_glyph_height;
    g.glyph_width = g.small_glyph_width;
  }

  // Answers are never larger than the problem line's glyph.
  void AfterAnswerSizing(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    if (g.glyph_height < g.small_glyph_height) g.small_glyph_height = g.glyph_height;
    if (g.glyph_width < g.small_glyph_width) g.small_glyph_width = g.glyph_width;
  }

  // "= quotient" after the problem line, in its glyphs, and あまり with the remainder after it
  // when the category asks for one.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const GlyphSize line{g.small_glyph_width, g.small_glyph_height};
    const std::int32_t p = g.digit_pitch;
    // The same steps as the problem line of DrawProblem.
    std::int32_t x = PlaceCompactValue(problem.operand1, kTenThousandths, line, line.width / 3, p, g.cell_x, 0).end_x;
    x += p / 2;
    x += p + p / 2;
    x = PlaceCompactValue(problem.operand2, kHundredths, line, line.width / 3, p, x, 0).end_x;
    const std::optional<std::int32_t> remainder =
        ctx.request.remainder_mode == RemainderMode::Shown ? std::optional<std::int32_t>(problem.extra) : std::nullopt;
    // A line too long for the answer beside it has it on the next line, from the line's start.
    WriteLineAnswer(ctx, x, g.cell_y, line, p, problem.answer, kHundredths, remainder, CellRightLimit(ctx),
                    PenPosition{g.cell_x, g.cell_y + (g.small_glyph_height * 6) / 5});
  }

 private:
  // The bracket's glyph (a ninth of the cell, at most a header glyph high), the line's small
  // glyph (a thirteenth of the cell, within seven eighths of a line and two thirds of the
  // header's pictures) and the line's digit_pitch (the cell over the length class, at most one
  // and a half small glyphs).
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    SizeHorizontalGlyphs(g, horiz_length,
                         {.pitch_factor = 1, .small_divisor = 13, .header_numerator = 2, .header_denominator = 3,
                          .most_pitch_halves = 3});
    if (g.glyph_height > g.header_glyph_height) g.glyph_height = g.header_glyph_height;
  }
};

}  // namespace

void PrintDivideHorizontalSheet(DrillContext& ctx) {
  DivideHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
