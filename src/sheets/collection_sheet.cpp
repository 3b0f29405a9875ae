#include "sheets/collection_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout/collection_geometry.h"
#include "layout/glyph_drawing.h"
#include "platform/picture_overlap.h"
#include "layout/worksheet_hooks.h"
#include "layout/worksheet_run.h"
#include "sheets/answer_number.h"
#include "sheets/placed_glyphs.h"
#include "sheets/problem_line.h"
#include "sheets/red_answers.h"

namespace dotdrill {
namespace {

class CollectionSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override {
    CollectionGeometry(ctx);
    run_glyph_height_ = ctx.layout.glyph_height;
  }

  // Every sheet starts again from the run's glyph height: the answer section of the sheet before
  // may have squeezed it to fit its answers under the problems. The width is kept: a long line
  // narrows the digits for the rest of the run, and the header's closing parenthesis with them.
  void BeginSheet(DrillContext& ctx) override { ctx.layout.glyph_height = run_glyph_height_; }

  WalkOrder Walk() const override { return WalkOrder::ColumnsOuter; }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    LayoutState& g = ctx.layout;
    // The line's pitch, and the caps that narrow this problem and every later one of the run.
    // Every category gives a line length of at least 14; a record without one gets the widest
    // pitch rather than a division by zero.
    std::int32_t p = (g.cell_width / std::max(problem.horiz_length, 1)) * 3;
    if (g.glyph_height > g.header_glyph_height) g.glyph_height = g.header_glyph_height;
    if ((g.glyph_width * 3) / 2 < p) p = (g.glyph_width * 3) / 2;
    if (p < g.glyph_width) g.glyph_width = p;
    g.digit_pitch = p;

    // The problem's number, as wide as a digit of this height, then the line a height further.
    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    {
      const ValueScope mark(ctx);
      DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, WidthForHeight(g.glyph_height), g.glyph_height),
                ctx.glyphs.CircledNumber(cell.number), kCircledStrokes);
    }
    g.pen_x += g.glyph_height;
    DrawProblemLine(ctx, problem, GlyphSize{g.glyph_width, g.glyph_height});
  }

  // The answers stand in the columns of the problems, numbered down the columns like the
  // problems. On the problem page the rows are a ninth more than a glyph height apart and start
  // two glyph heights above print_height; on the separate sheet they start at top_margin, a glyph
  // height apart, or further when that would let the numbers run into each other
  // (SeparateLineStep). The columns stand cell_width apart, or further when that would let an
  // answer run into the one beside it (ColumnStep).
  void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    LayoutState& g = ctx.layout;
    const AnswerLines lines = Lines(ctx);
    const std::int32_t column_step = ColumnStep(ctx, grid, answers, lines);
    std::int32_t k = 0;
    for (std::int32_t c = 1; c <= grid.columns; ++c) {
      for (std::int32_t r = 1; r <= grid.rows; ++r) {
        if (++k > answers.Count()) return;
        g.pen_x = (c - 1) * column_step + g.left_margin;
        g.pen_y = lines.Y(r);
        DrawAnswerNumber(ctx, k);
        DrawAnswer(ctx, answers.At(k));
      }
    }
  }
  bool HasOwnAnswerGrid() const override { return true; }

  // "= answer" after the problem's line, in its glyphs.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const GlyphSize size{g.glyph_width, g.glyph_height};
    const DecimalScale scale = ctx.request.family == Family::Multiply ? kTenThousandths : kHundredths;
    const std::int32_t next_x = g.cell_x + g.col_pitch;
    const auto next = NextColumnNumber(
        ctx, PictureRect(next_x, g.cell_y, WidthForHeight(g.glyph_height), g.glyph_height), CircledPicture(1));
    WriteLineAnswer(ctx, g.pen_x, g.cell_y, size, g.digit_pitch, problem.answer, scale, std::nullopt,
                    CollectionRightLimit(ctx, size, g.digit_pitch), std::nullopt, next ? &*next : nullptr);
  }

  // Left-aligned from the pen: products in ten-thousandths, sums and differences in hundredths.
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    LayoutState& g = ctx.layout;
    const PlacedValue placed = PlaceAnswer(ctx, record, g.pen_x, g.pen_y);
    DrawPlacedValue(ctx, placed);
    g.pen_x = placed.end_x;
  }

 private:
  // The answer lines: line r (from 1) stands at top + (r - 1) * step.
  struct AnswerLines {
    std::int32_t top = 0;
    std::int32_t step = 0;
    std::int32_t Y(std::int32_t r) const { return step * (r - 1) + top; }
  };

  static AnswerLines Lines(const DrillContext& ctx) {
    const LayoutState& g = ctx.layout;
    if (ctx.request.separate_answer_sheet) return {g.top_margin, SeparateLineStep(g)};
    return {g.print_height - 2 * g.glyph_height, (g.glyph_height * 10) / 9};
  }

  // The lines of the separate sheet are a glyph height apart. A circled number is about 1.6
  // small glyphs high and the small glyphs there are nearly as high as the glyph, so when the
  // numbers of two lines that far apart would run into each other (the lower one covering ink
  // of the upper one), the lines stand a number's
  // height and a quarter of a small glyph apart instead, as on the division collection's
  // separate sheet.
  static std::int32_t SeparateLineStep(const LayoutState& g) {
    const std::int32_t h = g.small_glyph_height;
    // Every circled number has the same ink box; the first stands for them all.
    if (!CoversInk(AnswerNumberRect(0, g.glyph_height, h), AnswerNumberRect(0, 0, h), CircledPicture(1)))
      return g.glyph_height;
    return AnswerNumberLineStep(h);
  }

  // The pictures of an answer's value with the pen at (x, y): products in ten-thousandths, sums
  // and differences in hundredths.
  static PlacedValue PlaceAnswer(const DrillContext& ctx, const AnswerRecord& record, std::int32_t x, std::int32_t y) {
    const LayoutState& g = ctx.layout;
    const DecimalScale scale = ctx.request.family == Family::Multiply ? kTenThousandths : kHundredths;
    return PlaceCompactValue(record.answer, scale, GlyphSize{g.small_glyph_width, g.small_glyph_height},
                             g.small_glyph_width / 3, g.answer_pitch, x, y);
  }

  // The distance between two answer columns: cell_width, unless at that distance an answer (its
  // number and its value) and the answer beside it in the next column would cover each other's
  // ink, as a long product in the large glyphs of the separate sheet does. Then the next column
  // starts an answer pitch after the right edge of the widest answer that has a column beside it.
  static std::int32_t ColumnStep(const DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers,
                                 const AnswerLines& lines) {
    const LayoutState& g = ctx.layout;
    const std::int32_t sh = g.small_glyph_height;
    // The rectangles of an answer at (x, y): its number and the pictures of its value.
    struct Answer {
      Rect number;
      PlacedValue value;
      std::int32_t Right() const {
        std::int32_t right = number.right;
        for (const PlacedGlyph& p : value.Glyphs()) right = std::max(right, p.rect.right);
        return right;
      }
    };
    auto answer_at = [&](std::int32_t k, std::int32_t x, std::int32_t y) {
      return Answer{AnswerNumberRect(x, y, sh), PlaceAnswer(ctx, answers.At(k), x + AnswerNumberAdvance(sh), y)};
    };
    // The answers' numbers are circled numbers, all with the same ink box.
    auto run_into = [&](const Answer& a, const Answer& b) {
      auto hits = [&](const Rect& r, Picture picture) {
        if (InkMeets(r, picture, b.number, CircledPicture(1))) return true;
        for (const PlacedGlyph& q : b.value.Glyphs())
          if (InkMeets(r, picture, q.rect, ctx.glyphs.Glyph(q.slot))) return true;
        return false;
      };
      if (hits(a.number, CircledPicture(1))) return true;
      for (const PlacedGlyph& p : a.value.Glyphs())
        if (hits(p.rect, ctx.glyphs.Glyph(p.slot))) return true;
      return false;
    };

    // Every answer that has a column to its right, against the answer beside it.
    bool collides = false;
    std::int32_t widest = 0;
    const std::int32_t last = std::min(answers.Count(), grid.rows * grid.columns);
    for (std::int32_t k = 1; k <= last && k <= grid.rows * (grid.columns - 1); ++k) {
      const std::int32_t r = (k - 1) % grid.rows + 1;
      const Answer here = answer_at(k, 0, lines.Y(r));
      widest = std::max(widest, here.Right());
      const std::int32_t beside = k + grid.rows;
      if (beside <= last && run_into(here, answer_at(beside, g.cell_width, lines.Y(r))))
        collides = true;
    }
    const std::int32_t step = collides ? widest + g.answer_pitch : g.cell_width;

    // An answer's value and the next column's number must also read as two: the next column
    // moves right by as much as the closest pair lacks.
    std::int64_t shortfall = 0;
    for (std::int32_t k = 1; k <= last && k + grid.rows <= last; ++k) {
      const std::int32_t y = lines.Y((k - 1) % grid.rows + 1);
      ValueInk number;
      AddGlyphInk(number, AnswerNumberRect(step, y, sh), ctx.glyphs.CircledNumber(k + grid.rows));
      shortfall = std::max(shortfall, ApartShortfall(InkOf(ctx, answer_at(k, 0, y).value), number));
    }
    return step + static_cast<std::int32_t>(shortfall);
  }

  std::int32_t run_glyph_height_ = 0;
};

}  // namespace

bool IsCollectionGrid(std::int32_t rows, std::int32_t columns) {
  return (columns == 1 || columns == 2) && rows >= 1 && rows <= kMostCollectionProblems / columns;
}

void PrintCollectionSheet(DrillContext& ctx) {
  const RequestState& r = ctx.request;
  if (!IsCollectionGrid(r.rows, r.columns))
    throw std::invalid_argument("problem collection: no grid of " + std::to_string(r.rows) + " rows and " +
                                std::to_string(r.columns) + " columns; one or two columns of at most " +
                                std::to_string(kMostCollectionProblems) + " problems");
  CollectionSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
