#include "printers/collection_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout/collection_geometry.h"
#include "layout/worksheet_frame.h"
#include "printers/problem_line.h"

namespace dotdrill {
namespace {

// A circled number is drawn four times, every other picture three.
constexpr int kCircledStrokes = 4;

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
    DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, WidthForHeight(g.glyph_height), g.glyph_height),
              ctx.glyphs.CircledNumber(cell.number), kCircledStrokes);
    g.pen_x += g.glyph_height;
    DrawProblemLine(ctx, problem, GlyphSize{g.glyph_width, g.glyph_height});
  }

  // The answers stand in the columns of the problems, cell_width apart, numbered down the columns
  // like the problems. On the problem page the rows are a ninth more than a glyph height apart
  // and start two glyph heights above print_height; on the separate sheet they start at
  // top_margin, a glyph height apart.
  void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    LayoutState& g = ctx.layout;
    const bool separate = ctx.request.separate_answer_sheet;
    std::int32_t k = 0;
    for (std::int32_t c = 1; c <= grid.columns; ++c) {
      for (std::int32_t r = 1; r <= grid.rows; ++r) {
        if (++k > answers.Count()) return;
        g.pen_x = (c - 1) * g.cell_width + g.left_margin;
        g.pen_y = separate ? (r - 1) * g.glyph_height + g.top_margin
                           : ((g.glyph_height * 10) / 9) * (r - 1) + g.print_height - 2 * g.glyph_height;
        // The number stands a little higher and larger than the answer's digits.
        const std::int32_t sh = g.small_glyph_height;
        DrawGlyph(ctx, Rect{g.pen_x, g.pen_y - (sh * 13) / 45, g.pen_x + (sh * 101) / 80, g.pen_y + (sh * 121) / 90},
                  ctx.glyphs.CircledNumber(k), kCircledStrokes);
        g.pen_x += (sh * 142) / 90;
        DrawAnswer(ctx, answers.At(k));
      }
    }
  }
  bool HasOwnAnswerGrid() const override { return true; }

  // Left-aligned from the pen: products in ten-thousandths, sums and differences in hundredths.
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    const LayoutState& g = ctx.layout;
    const DecimalScale scale = ctx.request.family == kFamilyMultiply ? kTenThousandths : kHundredths;
    DrawCompactValue(ctx, record.answer, scale, GlyphSize{g.small_glyph_width, g.small_glyph_height},
                     g.small_glyph_width / 3, g.answer_pitch);
  }

 private:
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
