#include "layout/collection_geometry.h"

#include <algorithm>

#include "layout/grid_geometry.h"

namespace dotdrill {
namespace {

// The records at the front of the store whose longest line sizes the digits of the whole run,
// and the shortest line the digits are sized for.
constexpr std::int32_t kSampledRecords = 10;
constexpr std::int32_t kShortestLine = 6;

}  // namespace

void CollectionGeometry(DrillContext& ctx) {
  LayoutState& g = ctx.layout;

  SetPageAndGrid(ctx);

  // The lines follow one another with no gap. A line of a two-column sheet is a third of the
  // page wide, a line of a one-column sheet half the page.
  g.cell_height = (g.print_height - g.left_margin - g.top_margin) / g.row_count;
  // A page too short for its margins leaves the lines no height at all, so the sheet gets no
  // room, rather than a negative height whose glyph width each line's caps would multiply.
  if (g.cell_height < 0) g.cell_height = 0;
  if (g.columns == 2) {
    g.cell_width = (g.page_width - g.left_margin * 4) / 3;
  } else if (g.columns == 1) {
    g.cell_width = (g.page_width - g.left_margin) / 2;
  }
  g.row_pitch = g.cell_height;
  g.col_pitch = (g.page_width - g.left_margin) / g.columns;
  g.line_height = g.cell_height / 2;

  // The longest of the first lines has to fit the cell; a digit takes three units of a line.
  std::int32_t h = 0;
  for (std::int32_t i = 1; i <= kSampledRecords; ++i) h = std::max(h, ctx.store.problems[i].horiz_length);
  if (h < kShortestLine) h = kShortestLine;
  g.glyph_width = g.cell_width / (h / 3);
  g.glyph_height = HeightForWidth(g.glyph_width);
  if (g.line_height < g.glyph_height) {
    g.glyph_height = g.line_height;
    g.glyph_width = WidthForHeight(g.glyph_height);
  }

  g.header_glyph_height = (g.left_margin * 3) / 4;
  g.header_glyph_width = WidthForHeight(g.header_glyph_height);

  // The digits are never larger than the header's pictures. The two caps are independent, so
  // they may leave a digit slightly off the pictures' aspect.
  if (g.glyph_height > g.header_glyph_height) g.glyph_height = g.header_glyph_height;
  if (g.glyph_width > g.header_glyph_width) g.glyph_width = g.header_glyph_width;
}

}  // namespace dotdrill
