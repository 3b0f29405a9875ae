#include "printers/collection_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout/collection_geometry.h"
#include "layout/worksheet_frame.h"

namespace dotdrill {
namespace {

// A value written left-aligned from (pen_x, pen_y): its integer places from the highest it
// reaches, the point and the decimals up to the last one that is not 0. pen_x moves by the
// pitch past every digit drawn and by a third of the pitch for the point's place, drawn or not.
struct PlacedValue {
  std::int32_t decimals;  // 2: hundredths (terms, sums, differences); 4: ten-thousandths (products)
  std::int32_t width, height, point_width, pitch;
};

std::int32_t TenTo(std::int32_t n) {
  std::int32_t p = 1;
  for (std::int32_t i = 0; i < n; ++i) p *= 10;
  return p;
}

// Integer places from the thousands down; a value of 10000 or more loses its higher places.
constexpr std::int32_t kHighestPlace = 3;

void WriteValue(DrillContext& ctx, std::int32_t v, const PlacedValue& f) {
  LayoutState& g = ctx.layout;
  auto draw = [&](std::int32_t width, Picture picture) {
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, width, f.height), picture);
  };
  auto digit = [&](std::int32_t d) {
    draw(f.width, ctx.glyphs.pictures[d]);
    g.pen_x += f.pitch;
  };
  const std::int32_t unit = TenTo(f.decimals);
  for (std::int32_t place = kHighestPlace; place > 0; --place) {
    const std::int32_t scale = unit * TenTo(place);
    if (v > scale - 1) digit((v / scale) % 10);
  }
  digit((v / unit) % 10);
  if (v % unit != 0) draw(f.point_width, ctx.glyphs.pictures[kPointSlot]);
  g.pen_x += f.pitch / 3;
  for (std::int32_t k = 1; k <= f.decimals; ++k) {
    const std::int32_t rest = TenTo(f.decimals - k + 1);
    if (v % rest != 0) digit((v % rest) / (rest / 10));
  }
}

class CollectionSheet final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override {
    CollectionGeometry(ctx);
    run_glyph_height_ = ctx.layout.glyph_height;
  }

  // Every sheet starts again from the run's glyph height: the answer section of the previous
  // sheet may have squashed it to fit its answers under the problems. The width is not reset:
  // a long line narrows the digits for the rest of the run.
  void HeaderExtras(DrillContext& ctx) override { ctx.layout.glyph_height = run_glyph_height_; }

  WalkOrder Walk() const override { return WalkOrder::ColumnsOuter; }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    LayoutState& g = ctx.layout;
    // The line's pitch, and the caps that narrow this problem and every later one of the run.
    // Every generator gives a line length of at least 14; a record without one gets the widest
    // pitch rather than a division by zero.
    std::int32_t p = (g.cell_width / std::max(problem.horiz_length, 1)) * 3;
    if (g.glyph_height > g.header_glyph_height) g.glyph_height = g.header_glyph_height;
    if ((g.glyph_width * 3) / 2 < p) p = (g.glyph_width * 3) / 2;
    if (p < g.glyph_width) g.glyph_width = p;
    g.digit_pitch = p;

    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, WidthForHeight(g.glyph_height), g.glyph_height),
              ctx.glyphs.circled_numbers[cell.number], kCircledStrokes);
    g.pen_x += g.glyph_height;

    WriteValue(ctx, problem.operand1, {2, g.glyph_width, g.glyph_height, g.glyph_width / 3, p});
    g.pen_x += p / 2;
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height), ctx.glyphs.pictures.at(problem.op_code));
    g.pen_x = g.pen_x + p + p / 2;
    WriteValue(ctx, problem.operand2, {2, g.glyph_width, g.glyph_height, g.glyph_width / 4, p});
  }

  // The answers stand in the columns of the problems, cell_width apart, numbered down the columns
  // like the problems. On the problem page the rows are a ninth more than a glyph height apart
  // and start two glyph heights above print_height; on the separate sheet they start at
  // top_margin, a glyph height apart.
  void DrawAnswerGrid(DrillContext& ctx, std::int32_t count) override {
    LayoutState& g = ctx.layout;
    const RequestState& r = ctx.request;
    std::int32_t k = 0;
    for (std::int32_t c = 1; c <= r.columns; ++c) {
      for (std::int32_t row = 1; row <= r.rows; ++row) {
        ++k;
        if (k > count) return;
        const std::int32_t sh = g.small_glyph_height;
        g.pen_x = (c - 1) * g.cell_width + g.left_margin;
        if (r.separate_answer_sheet) {
          g.pen_y = (row - 1) * g.glyph_height + g.top_margin;
        } else {
          g.pen_y = ((g.glyph_height * 10) / 9) * (row - 1) + g.print_height - 2 * g.glyph_height;
        }
        DrawGlyph(ctx, Rect{g.pen_x, g.pen_y - (sh * 13) / 45, g.pen_x + (sh * 101) / 80, g.pen_y + (sh * 121) / 90},
                  ctx.glyphs.circled_numbers[k], kCircledStrokes);
        g.pen_x += (sh * 142) / 90;
        DrawAnswer(ctx, k);
      }
    }
  }

  void DrawAnswer(DrillContext& ctx, std::int32_t n) override {
    const LayoutState& g = ctx.layout;
    const bool product = ctx.request.family == kFamilyMultiply;
    WriteValue(ctx, ctx.store.sheet_answers[n],
               {product ? 4 : 2, g.small_glyph_width, g.small_glyph_height, g.small_glyph_width / 3, g.answer_pitch});
  }

 private:
  // A circled number is drawn four times, every other picture three.
  static constexpr int kCircledStrokes = 4;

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
