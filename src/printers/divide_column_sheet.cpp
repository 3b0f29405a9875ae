#include "printers/divide_column_sheet.h"

#include "layout/muldiv_geometry.h"
#include "printers/division_sheet_parts.h"

namespace dotdrill {
namespace {

class DivideColumnSheet final : public FourPlaceQuotientHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);

    // The band of one glyph height above the dividend stays empty for the quotient.
    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y + g.glyph_height;
    const GlyphSize box{g.glyph_width, g.glyph_height};
    const std::int32_t point_width = g.glyph_width / 3;
    const std::int32_t pitch = g.digit_pitch;

    DrawCompactValue(ctx, problem.operand2, kHundredths, box, point_width, pitch);
    // A divisor with hundredths keeps a little more distance from the bracket.
    if (problem.operand2 % 10 != 0) g.pen_x += g.digit_pitch / 3;

    // The bracket is taller than the digits by a third of a glyph above and below; the overline
    // reaches over int_digits places: the dividend shifted by the divisor's decimals and the
    // zeros brought down while dividing on.
    DrawDivisionBracket(ctx, {.depth = g.glyph_height + g.glyph_height / 3,
                              .pen_width = g.glyph_height / 27 + 1,
                              .overline_length = problem.int_digits * g.digit_pitch + g.glyph_width / 3});

    DrawCompactValue(ctx, problem.operand1, kTenThousandths, box, point_width, pitch);
  }

 private:
  // digit_pitch and the glyph size of one problem from its length class: nine tenths of the
  // pitch that fits the cell, neither pitch nor glyph larger than the header's pictures allow.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    g.digit_pitch = ((g.cell_width * 3) / (horiz_length * 2 + 2)) * 9 / 10;
    if ((g.header_glyph_width * 4) / 3 < g.digit_pitch) g.digit_pitch = (g.header_glyph_width * 4) / 3;
    g.glyph_width = (g.digit_pitch * 13) / 16;
    if ((g.header_glyph_width * 3) / 4 < g.glyph_width) g.glyph_width = (g.header_glyph_width * 3) / 4;
    g.glyph_height = HeightForWidth(g.glyph_width);
  }
};

}  // namespace

void PrintDivideColumnSheet(DrillContext& ctx) {
  DivideColumnSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
