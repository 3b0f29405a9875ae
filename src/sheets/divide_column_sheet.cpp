#include "sheets/divide_column_sheet.h"

#include <algorithm>

#include "layout/glyph_drawing.h"
#include "layout/muldiv_geometry.h"
#include "layout/worksheet_run.h"
#include "sheets/division_sheet_parts.h"
#include "sheets/division_working.h"
#include "sheets/red_answers.h"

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

  // The quotient above the overline as the written algorithm puts it: with the divisor's point
  // moved right past its decimals and the dividend's with it, each quotient digit stands over the
  // dividend place it comes from, the units over the place the dividend's point moved behind;
  // places the dividend does not show continue to the right at the pitch. With a remainder,
  // あまり and the remainder follow the dividend on its line.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const std::int32_t p = g.digit_pitch;
    const GlyphSize box{g.glyph_width, g.glyph_height};
    const std::int32_t dividend_y = g.cell_y + g.glyph_height;

    // The same steps as DrawProblem up to the dividend.
    std::int32_t x = PlaceCompactValue(problem.operand2, kHundredths, box, g.glyph_width / 3, p, g.cell_x, 0).end_x;
    if (problem.operand2 % 10 != 0) x += p / 3;
    x += p / 3;
    const PlacedValue dividend =
        PlaceCompactValue(problem.operand1, kTenThousandths, box, g.glyph_width / 3, p, x, dividend_y);
    std::int32_t integer_places = 1;
    for (int place = kTens; place <= kThousands; ++place)
      if (Reaches(problem.operand1, place, kTenThousandths)) ++integer_places;

    // The left edge of dividend place `pos`: 0 the units, -k integer place k, f > 0 decimal f.
    auto column = [&](int pos) {
      if (pos <= 0) return x + (integer_places - 1 + pos) * p;
      return x + integer_places * p + p / 3 + (pos - 1) * p;
    };
    const int shift = ShownDecimals(problem.operand2, kHundredths);
    const int decimals = QuotientDecimals(ctx.request.division_mode, problem.answer);
    AnswerColumns at;
    at.pitch = p;
    at.units_x = column(shift);
    at.tenths_x = column(shift + 1);
    at.point_x = shift == 0 ? x + integer_places * p : at.units_x + (p * 2) / 3;
    const std::int32_t overline_y = dividend_y - g.glyph_height / 3 + g.glyph_height / 10;
    at.y = overline_y - g.glyph_height - g.glyph_height / 27 - 1;
    WriteColumnAnswer(ctx, at, problem.answer, kHundredths, decimals, box, g.glyph_width / 4);

    // With the working, it goes under the dividend, and あまり after the zeros it appends or under
    // its last line.
    std::int32_t dividend_end = dividend.end_x;
    PenPosition under{g.cell_x, dividend_y + 2 * g.glyph_height};
    if (ctx.request.working && ctx.request.division_mode != DivisionMode::RoundedToTenths) {
      const PlacedValue divisor =
          PlaceCompactValue(problem.operand2, kHundredths, box, g.glyph_width / 3, p, g.cell_x, dividend_y);
      std::int32_t divisor_point = g.cell_x, divisor_end = g.cell_x;
      for (const PlacedGlyph& glyph : divisor.Glyphs()) {
        if (glyph.slot == kPointSlot) divisor_point = glyph.rect.left;
        divisor_end = std::max(divisor_end, glyph.rect.right);
      }
      const DivisionWorkingPlaces places{
          .dividend_x = x,
          .integer_places = integer_places,
          .pitch = p,
          .digit = box,
          .point_width = g.glyph_width / 3,
          .dividend_y = dividend_y,
          .divisor_point_x = divisor_point,
          .divisor_end_x = divisor_end,
          .pen = g.glyph_height / 27 + 1};
      const LongDivision work = WorkLongDivision(problem.operand1, problem.operand2, decimals);
      // It ends a third of a digit above the next row's quotient (which stands above its cell),
      // with room for あまり under it; and a pitch before the next column.
      const std::int32_t bottom = DivisionWorkingBottom(places, work);
      const bool remainder = ctx.request.remainder_mode == RemainderMode::Shown;
      const std::int32_t needed = bottom + g.glyph_height / 3 + (remainder ? g.glyph_height + g.glyph_height / 3 : 0);
      if (DividendColumn(places, work.appended_to) + g.glyph_width > g.cell_x + g.col_pitch - p ||
          needed > at.y + g.row_pitch) {
        ctx.working_without_room = true;
        return;
      }
      WriteDivisionWorking(ctx, places, work, remainder);
      dividend_end = DividendEnd(places, work, dividend.end_x);
      under = PenPosition{g.cell_x, bottom + g.glyph_height / 3};
    }

    // あまり beside the dividend, or under the problem where the cell has no room beside it.
    if (ctx.request.remainder_mode == RemainderMode::Shown)
      WriteRemainder(ctx, dividend_end, dividend_y, box, p, problem.extra, CellRightLimit(ctx), under);
  }

 private:
  // The decimals of a written quotient: to the units or the tenths where the category stops
  // there, otherwise as far as the quotient goes.
  static int QuotientDecimals(DivisionMode division_mode, std::int32_t quotient) {
    if (division_mode == DivisionMode::WholeWithRemainder) return 0;
    if (division_mode == DivisionMode::TenthsWithRemainder || division_mode == DivisionMode::RoundedToTenths) return 1;
    return ShownDecimals(quotient, kHundredths);
  }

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
