#include "layout/grid_geometry.h"

#include <algorithm>

namespace dotdrill {
namespace {

// Records at the front of the store that stand for the whole category, and the widest problem
// the cells are sized for.
constexpr std::int32_t kSampledRecords = 100;
constexpr std::int32_t kDigitCountCap = 6;

}  // namespace

void SetPageAndGrid(DrillContext& ctx) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;
  Canvas& canvas = *ctx.canvas;

  // The lowest part of the page, about 2/15 of it, is kept for the answers.
  const std::int32_t page_height = canvas.PageHeight();
  g.print_height = page_height;
  if (r.answers_on_sheet) g.print_height = (page_height / 15) * 13;

  g.page_width = canvas.PageWidth();
  g.left_margin = g.page_width / 16;
  g.top_margin = g.left_margin * 3;

  g.row_count = r.rows;
  g.columns = r.columns;
}

std::int32_t CellGridGeometry(DrillContext& ctx, ColGapRule col_gap) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;

  SetPageAndGrid(ctx);
  g.col_gap = col_gap(g.columns, g.left_margin);

  g.cell_height = (g.print_height - g.left_margin - g.top_margin - (g.row_count - 1) * g.col_gap) / g.row_count;
  g.cell_width = (g.page_width - g.left_margin - (g.columns - 1) * g.col_gap - g.left_margin / 2) / g.columns;
  // A cell is never wider than one and a half times its height.
  if (g.cell_height / 2 + g.cell_height < g.cell_width) g.cell_width = g.cell_height / 2 + g.cell_height;

  // The pitches share out the whole usable area; the space between cells is pitch minus size.
  g.row_pitch = (g.print_height - g.left_margin - g.top_margin) / g.row_count;
  g.col_pitch = (g.page_width - g.left_margin) / g.columns;

  g.line_height = g.cell_height / r.lines_per_problem;
  g.glyph_height = g.line_height;
  g.glyph_width = WidthForHeight(g.line_height);

  g.header_glyph_height = (g.left_margin * 3) / 4;
  g.header_glyph_width = WidthForHeight(g.header_glyph_height);

  // Read through the const view: reading a record is no write.
  const ProblemRecords& records = ctx.store.problems;
  std::int32_t widest = 0;
  for (std::int32_t i = 1; i <= kSampledRecords; ++i)
    widest = std::min(std::max(widest, records[i].digit_count), kDigitCountCap);

  // The widest problem, with a glyph's room for the sign, has to fit the cell.
  const std::int32_t a = g.cell_width / (widest + 1);
  if (a < g.glyph_width) {
    g.glyph_width = a;
    g.glyph_height = HeightForWidth(a);
  }
  // A line is at most a quarter taller than the glyph.
  if ((g.glyph_height * 10) / 8 < g.line_height) g.line_height = (g.glyph_height * 10) / 8;
  return widest;
}

}  // namespace dotdrill
