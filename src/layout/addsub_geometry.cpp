#include "layout/addsub_geometry.h"

#include <algorithm>

namespace dotdrill {
namespace {

// Records at the front of the store that stand for the whole category, and the widest problem
// the cells are sized for.
constexpr std::int32_t kSampledRecords = 100;
constexpr std::int32_t kDigitCountCap = 6;

// The gap between cells, across and down: the more columns, the narrower.
std::int32_t ColGapFor(std::int32_t col_count, std::int32_t l) {
  if (col_count >= 10) return l / 4;
  if (col_count >= 8) return l / 3;
  if (col_count == 7) return l / 2;
  if (col_count == 6) return (l * 2) / 3;
  if (col_count == 5) return l;
  return (l * 3) / 2;
}

}  // namespace

void Button3Click(DrillContext& ctx) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;
  Printer& printer = *ctx.printer;

  // The lowest part of the page, about 2/15 of it, is kept for the answers.
  const std::int32_t page_height = printer.PageHeight();
  g.PrintHeight = page_height;
  if (r.CheckBox12) g.PrintHeight = (page_height / 15) * 13;

  g.PageWidth = printer.PageWidth();
  g.LeftMargin = g.PageWidth / 16;
  g.TopMargin = g.LeftMargin * 3;

  g.RowCount = r.SpinEdit1;
  g.ColCount = r.SpinEdit2;
  g.ColGap = ColGapFor(g.ColCount, g.LeftMargin);

  g.CellHeight = (g.PrintHeight - g.LeftMargin - g.TopMargin - (g.RowCount - 1) * g.ColGap) / g.RowCount;
  g.CellWidth = (g.PageWidth - g.LeftMargin - (g.ColCount - 1) * g.ColGap - g.LeftMargin / 2) / g.ColCount;
  // A cell is never wider than one and a half times its height.
  if (g.CellHeight / 2 + g.CellHeight < g.CellWidth) g.CellWidth = g.CellHeight / 2 + g.CellHeight;

  // The pitches share out the whole usable area; the space between cells is pitch minus size.
  g.RowPitch = (g.PrintHeight - g.LeftMargin - g.TopMargin) / g.RowCount;
  g.ColPitch = (g.PageWidth - g.LeftMargin) / g.ColCount;

  g.LineHeight = g.CellHeight / r.SpinEdit3;
  g.GlyphHeight = g.LineHeight;
  g.GlyphWidth = WidthForHeight(g.LineHeight);

  g.HeaderGlyphHeight = (g.LeftMargin * 3) / 4;
  g.HeaderGlyphWidth = WidthForHeight(g.HeaderGlyphHeight);

  g.MaxDigitCount = 0;
  for (std::int32_t i = 1; i <= kSampledRecords; ++i)
    g.MaxDigitCount = std::min(std::max(g.MaxDigitCount, ctx.store.mondai[i].DigitCount), kDigitCountCap);

  // The widest problem, with a glyph's room for the sign, has to fit the cell.
  const std::int32_t a = g.CellWidth / (g.MaxDigitCount + 1);
  if (a < g.GlyphWidth) {
    g.GlyphWidth = a;
    g.GlyphHeight = HeightForWidth(a);
  }
  // A line is at most a quarter taller than the glyph.
  if ((g.GlyphHeight * 10) / 8 < g.LineHeight) g.LineHeight = (g.GlyphHeight * 10) / 8;
}

}  // namespace dotdrill
