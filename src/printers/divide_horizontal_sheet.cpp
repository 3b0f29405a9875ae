#include "printers/divide_horizontal_sheet.h"

#include "layout/muldiv_geometry.h"
#include "printers/division_sheet_parts.h"
#include "printers/red_answers.h"

namespace dotdrill {
namespace {

class DivideHorizontalSheet final : public DivisionSheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);

    // The problem line in the small glyphs: dividend ÷ divisor.
    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    const GlyphSize line{g.small_glyph_width, g.small_glyph_height};
    const std::int32_t point_width = g.small_glyph_width / 3;
    const std::int32_t pitch = g.digit_pitch;
    DrawCompactValue(ctx, problem.operand1, kTenThousandths, line, point_width, pitch);
    g.pen_x += g.digit_pitch / 2;
    DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, g.small_glyph_width, g.small_glyph_height),
              ctx.glyphs.Glyph(problem.op_code), 4);
    g.pen_x += g.digit_pitch + g.digit_pitch / 2;
    DrawCompactValue(ctx, problem.operand2, kHundredths, line, point_width, pitch);

    // Two glyph heights lower, one pitch in: an empty bracket in the glyph size for the working.
    g.pen_x = g.cell_x + g.digit_pitch;
    g.pen_y = g.cell_y + g.glyph_height * 2;
    DrawGlyph(ctx,
              Rect{g.pen_x, g.pen_y - g.glyph_height / 3, g.pen_x + g.glyph_width / 4,
                   g.pen_y + g.glyph_height - g.glyph_height / 8},
              ctx.glyphs.Glyph(kBracketSlot), 4);
    g.pen_x += g.digit_pitch / 3;

    // The overline gives each of the int_digits places one and a half pitches.
    Printer& printer = *ctx.printer;
    const std::int32_t y = g.pen_y - g.glyph_height / 3 + g.glyph_height / 10;
    printer.SetPenWidth(g.glyph_height / 30 + 1);
    printer.MoveTo(g.pen_x - g.digit_pitch / 4, y);
    printer.LineTo(g.pen_x + ((g.digit_pitch * 3) / 2) * problem.int_digits + g.glyph_width / 2, y);
  }

  // The answers and the next sheet's header work from the problem line's glyph.
  void AfterWalk(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    g.glyph_height = g.small_glyph_height;
    g.glyph_width = g.small_glyph_width;
  }

  AnswerSizingRule AnswerSizing() const override { return {.height_tenths = 8, .width_limit_tenths = 8}; }

  // Answers are never larger than the problem line's glyph.
  void AfterAnswerSizing(DrillContext& ctx) override {
    LayoutState& g = ctx.layout;
    if (g.glyph_height < g.small_glyph_height) g.small_glyph_height = g.glyph_height;
    if (g.glyph_width < g.small_glyph_width) g.small_glyph_width = g.glyph_width;
  }

  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    WriteFourPlaceQuotient(ctx, record.answer);
    WriteRemainderTail(ctx, record.remainder);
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
        ctx.request.remainder_mode == 1 ? std::optional<std::int32_t>(problem.extra) : std::nullopt;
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
    g.glyph_width = g.cell_width / 9;
    g.glyph_height = HeightForWidth(g.glyph_width);
    g.digit_pitch = g.cell_width / horiz_length;
    g.small_glyph_width = g.cell_width / 13;
    g.small_glyph_height = HeightForWidth(g.small_glyph_width);
    if ((g.line_height * 7) / 8 < g.small_glyph_height) {
      g.small_glyph_height = (g.line_height * 7) / 8;
      g.small_glyph_width = WidthForHeight(g.small_glyph_height);
    }
    if ((g.header_glyph_height * 2) / 3 < g.small_glyph_height) g.small_glyph_height = (g.header_glyph_height * 2) / 3;
    if ((g.header_glyph_width * 2) / 3 < g.small_glyph_width) g.small_glyph_width = (g.header_glyph_width * 2) / 3;
    if (g.glyph_height > g.header_glyph_height) g.glyph_height = g.header_glyph_height;
    if (g.small_glyph_width + g.small_glyph_width / 2 < g.digit_pitch)
      g.digit_pitch = g.small_glyph_width + g.small_glyph_width / 2;
    if (g.small_glyph_width > g.digit_pitch) g.small_glyph_width = g.digit_pitch;
  }
};

}  // namespace

void PrintDivideHorizontalSheet(DrillContext& ctx) {
  DivideHorizontalSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
