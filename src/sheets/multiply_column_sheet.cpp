#include "sheets/multiply_column_sheet.h"

#include <algorithm>
#include <limits>

#include "layout/glyph_drawing.h"
#include "layout/muldiv_geometry.h"
#include "layout/worksheet_hooks.h"
#include "layout/worksheet_run.h"
#include "sheets/column_glyph_size.h"
#include "sheets/decimal_places.h"
#include "sheets/multiply_working.h"
#include "sheets/placed_glyphs.h"
#include "sheets/product_answer_format.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

// The sign column stands three glyph widths into the cell, the first digit column one pitch
// further.
constexpr std::int32_t kSignColumnGlyphs = 3;

class MultiplyColumnSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { MulDivGeometry(ctx); }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell&) override {
    LayoutState& g = ctx.layout;
    SizeColumnGlyphs(g, problem.digit_count);
    KeepFactorsOnPage(g, problem, ctx.canvas->PageWidth());
    const std::int32_t sign_x = g.cell_x + kSignColumnGlyphs * g.glyph_width;
    const std::int32_t first_column = sign_x + g.digit_pitch;

    g.rule_end = first_column;
    const Factors factors = PlaceFactors(g, problem);
    DrawPlacedValue(ctx, factors.first);
    DrawPlacedValue(ctx, factors.second);
    g.rule_end = std::max(g.rule_end, factors.decimal_end);
    g.pen_x = factors.second.end_x;
    g.pen_y = g.cell_y + g.line_height;

    DrawGlyph3(ctx, PictureRect(sign_x, g.cell_y + g.line_height, g.glyph_width, g.glyph_height),
               ctx.glyphs.Glyph(problem.op_code));

    // The rule from the sign column to the right edge of the last decimal digit.
    const std::int32_t rule_y = g.cell_y + 2 * g.line_height;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(g.glyph_height / 27 + 1);
    canvas.MoveTo(sign_x, rule_y);
    canvas.LineTo(g.rule_end + g.glyph_width, rule_y);
  }

  void FitAnswers(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    FitProductAnswers(ctx, grid, answers);
  }
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override { DrawProductAnswer(ctx, record.answer); }

  // The product on the line under the rule, its last digit under the factors' last digits and
  // as many decimals as the two factors show together, its point in the gap after the units as
  // the factors have theirs. With the working, partial products first (see WithWorking).
  // Red answers of two cells that would read as one: the copy's cells narrow.
  bool NarrowRedCopy(LayoutState& g) const override { return NarrowColumnCells(g); }

  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    const LayoutState& g = ctx.layout;
    const std::int32_t p = g.digit_pitch;
    const ProductShape product = ShapeOfProduct(g, problem);
    const bool working = WithWorking(ctx, problem);

    // A product with more places than the rule has room for stands closer, in narrower digits:
    // it starts no further left than the rule, under which it is written, nor left of a third
    // of a pitch after where the cell before ends when that cell's problem reaches as far right
    // as this one. A product that fits under the rule keeps the factors' columns. With partial
    // products, the problem keeps to its own column of the grid instead (it may have moved right
    // in it), and only that column bounds the product.
    const std::int32_t left_bound =
        working ? ShareLeft(g, cell) : std::max(g.cell_x, product.last_column + g.glyph_width + p / 3 - g.col_pitch);
    const std::int32_t rule_start = g.cell_x + kSignColumnGlyphs * g.glyph_width;
    const std::int32_t leftmost = working ? left_bound : std::max(left_bound, rule_start);
    std::int32_t pitch = p;
    GlyphSize size{g.glyph_width, g.glyph_height};
    if (product.digits > 1 && product.last_column - (product.digits - 1) * p < leftmost) {
      pitch = std::max<std::int32_t>(1, (product.last_column - std::max(left_bound, rule_start)) / (product.digits - 1));
      size.width = std::min(size.width, pitch);
      size.height = std::min(size.height, HeightForWidth(size.width));
    }
    AnswerColumns at;
    at.pitch = pitch;
    at.units_x = product.last_column - product.decimals * pitch;
    at.point_x = at.units_x + (pitch * 2) / 3;
    at.tenths_x = at.units_x + pitch;
    at.y = g.cell_y + 2 * g.line_height + (g.line_height - g.glyph_height) / 2 + g.glyph_height - size.height;
    at.strike_pen = g.glyph_height / 27 + 1;  // the rule's
    if (working) {
      // The partial products keep the factors' pitch, and so does the product under them.
      const ProductWorkingPlaces places = WorkingPlaces(g, product.last_column);
      if (pitch != p || PartialProductsLeft(problem, places) < left_bound ||
          (3 + PartialProductLines(problem)) * g.line_height > g.row_pitch) {
        ctx.working_without_room = true;
        return;
      }
      WriteProductWorking(ctx, problem, places, product.last_column - (product.digits - 1) * p);
      at.y += PartialProductLines(problem) * g.line_height;
    }
    WriteColumnAnswer(ctx, at, problem.answer, kTenThousandths, product.decimals, size, size.width / 4);
  }

  // With the working, a problem whose partial products or product would reach left of its column
  // of the grid moves right as far as they need, when its rule then still ends a pitch before
  // the next column; otherwise it stays (and its red copy finds no room).
  CellLead RedCopyLead(const DrillContext& ctx, const Problem& problem, const Cell& cell) const override {
    if (!WithWorking(ctx, problem)) return {};
    LayoutState g = ctx.layout;
    SizeColumnGlyphs(g, problem.digit_count);
    KeepFactorsOnPage(g, problem, ctx.canvas->PageWidth());
    const ProductShape product = ShapeOfProduct(g, problem);
    const std::int32_t left =
        std::min(product.last_column - (product.digits - 1) * g.digit_pitch,
                 PartialProductsLeft(problem, WorkingPlaces(g, product.last_column)));
    const std::int32_t shift = ShareLeft(g, cell) - left;
    if (shift <= 0) return {};
    const std::int32_t right = RuleEnd(g, problem) + g.glyph_width + shift;
    if (right > ShareLeft(g, cell) + g.col_pitch - g.digit_pitch) return {};
    return {.right = shift, .down = 0};
  }

 private:
  // Where a product goes: the factors' last digit column, and the decimals and digits of the
  // product as the written algorithm gives them.
  struct ProductShape {
    std::int32_t last_column = 0;
    int decimals = 0;
    int digits = 0;
  };
  static ProductShape ShapeOfProduct(const LayoutState& g, const Problem& problem) {
    const Factors factors = PlaceFactors(g, problem);
    ProductShape shape;
    shape.last_column = std::numeric_limits<std::int32_t>::min();
    for (const PlacedValue* v : {&factors.first, &factors.second})
      for (const PlacedGlyph& glyph : v->Glyphs())
        if (glyph.slot != kPointSlot) shape.last_column = std::max(shape.last_column, glyph.rect.left);
    shape.decimals = ShownDecimals(problem.operand1, kHundredths) + ShownDecimals(problem.operand2, kHundredths);
    shape.digits = shape.decimals + 1;
    for (int place = kTens; Reaches(problem.answer, place, kTenThousandths); ++place) ++shape.digits;
    return shape;
  }

  // Whether the red copy shows partial products for `problem`.
  static bool WithWorking(const DrillContext& ctx, const Problem& problem) {
    return ctx.request.working && PartialProductLines(problem) > 0;
  }

  // The left edge of the cell's column of the grid, where the walk put cell_x.
  static std::int32_t ShareLeft(const LayoutState& g, const Cell& cell) {
    return (cell.col - 1) * g.col_pitch + g.left_margin;
  }

  // The x the rule reaches under, as DrawProblem sets rule_end.
  static std::int32_t RuleEnd(const LayoutState& g, const Problem& problem) {
    const std::int32_t first_column = g.cell_x + kSignColumnGlyphs * g.glyph_width + g.digit_pitch;
    return std::max(first_column, PlaceFactors(g, problem).decimal_end);
  }

  // The places of the partial products under the rule DrawProblem drew.
  static ProductWorkingPlaces WorkingPlaces(const LayoutState& g, std::int32_t last_column) {
    const std::int32_t rule_y = g.cell_y + 2 * g.line_height;
    return ProductWorkingPlaces{.last_column = last_column,
                                .pitch = g.digit_pitch,
                                .digit = {g.glyph_width, g.glyph_height},
                                .first_line = rule_y + (g.line_height - g.glyph_height) / 2,
                                .line_height = g.line_height,
                                .rule_y = rule_y,
                                .rule_left = g.cell_x + kSignColumnGlyphs * g.glyph_width,
                                .rule_right = g.rule_end + g.glyph_width,
                                .pen = g.glyph_height / 27 + 1};
  }

  // The two factors of a problem as they are drawn, and the x of the rightmost decimal digit of
  // either (the smallest 32-bit value when neither has a decimal digit).
  struct Factors {
    PlacedValue first, second;
    std::int32_t decimal_end = std::numeric_limits<std::int32_t>::min();
  };

  // The first factor on the line at cell_y (point a third of a glyph wide), the second a line
  // lower (point a quarter of a glyph wide), from the first digit column a pitch right of the
  // sign column.
  static Factors PlaceFactors(const LayoutState& g, const Problem& problem) {
    const std::int32_t first_column = g.cell_x + kSignColumnGlyphs * g.glyph_width + g.digit_pitch;
    Factors f;
    f.first = PlaceFactor(g, problem.operand1, problem.operand2, problem.int_digits, first_column, g.cell_y,
                          g.glyph_width / 3, f.decimal_end);
    f.second = PlaceFactor(g, problem.operand2, problem.operand1, problem.int_digits, first_column,
                           g.cell_y + g.line_height, g.glyph_width / 4, f.decimal_end);
    return f;
  }

  // Factor `a` on the line at y, `other` being the factor on the other line. A factor with
  // fewer decimal places starts one pitch further right per place, so that the last digits of
  // both stand in one column; the points need not line up. The integer part keeps int_digits
  // columns (a tens 0 blank), the units always drawn; the point and the decimal digits only as
  // far as the factor has them. Decimal digits raise decimal_end.
  static PlacedValue PlaceFactor(const LayoutState& g, std::int32_t a, std::int32_t other, std::int32_t int_digits,
                                 std::int32_t first_column, std::int32_t y, std::int32_t point_width,
                                 std::int32_t& decimal_end) {
    const std::int32_t p = g.digit_pitch;
    PlacedValue placed;
    std::int32_t x = first_column;
    auto digit = [&](std::int32_t d) { placed.Add(PictureRect(x, y, g.glyph_width, g.glyph_height), d); };
    auto raise = [&] { decimal_end = std::max(decimal_end, x); };

    if (!ShowsFractionPlace(a, 2, kHundredths) && ShowsFractionPlace(other, 2, kHundredths)) x += p;
    if (!HasFraction(a, kHundredths) && HasFraction(other, kHundredths)) x += p;

    if (int_digits == 2) {
      const std::int32_t tens = IntegerDigit(a, kTens, kHundredths);
      if (tens != 0) digit(tens);
      x += p;
    }
    digit(IntegerDigit(a, kUnits, kHundredths));
    // The point stands in the gap between the units and the tenths column.
    x += (p * 2) / 3;
    if (HasFraction(a, kHundredths)) placed.Add(PictureRect(x, y, point_width, g.glyph_height), kPointSlot);
    x += p / 3;
    if (HasFraction(a, kHundredths)) {
      digit(FractionDigit(a, 1, kHundredths));
      raise();
    }
    x += p;
    if (ShowsFractionPlace(a, 2, kHundredths)) {
      digit(FractionDigit(a, 2, kHundredths));
      raise();
    }
    placed.end_x = x;
    return placed;
  }

  // The cells of the last column end at the page's right edge, and the widest problems (two
  // integer places and two decimals, as 00.00 x 00.00 on a sheet of three columns) can reach
  // past it at the pitch their cell gives. A problem whose factors would leave the page is drawn
  // at a pitch a pixel narrower at a time until its last digit ends on the page; the glyphs
  // narrow with the pitch, in their aspect, once it is narrower than they are. Every other
  // problem keeps the sizes of SizeColumnGlyphs.
  static void KeepFactorsOnPage(LayoutState& g, const Problem& problem, std::int32_t page_width) {
    auto right_edge = [&] {
      const Factors f = PlaceFactors(g, problem);
      std::int32_t right = std::numeric_limits<std::int32_t>::min();
      for (const PlacedValue* v : {&f.first, &f.second})
        for (const PlacedGlyph& glyph : v->Glyphs()) right = std::max(right, glyph.rect.right);
      return right;
    };
    while (g.digit_pitch > 1 && right_edge() > page_width) {
      --g.digit_pitch;
      if (g.glyph_width > g.digit_pitch) {
        g.glyph_width = g.digit_pitch;
        g.glyph_height = HeightForWidth(g.glyph_width);
      }
    }
  }
};

}  // namespace

void PrintMultiplyColumnSheet(DrillContext& ctx) {
  MultiplyColumnSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
