#include "sheets/product_answer_format.h"

#include <algorithm>
#include <vector>

#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "platform/picture_overlap.h"
#include "sheets/answer_format.h"

namespace dotdrill {
namespace {

// True when, at the sizes the answer sizing left, a picture of one answer of the section runs
// into a picture of another, or a picture leaves the page.
bool ProductAnswersCollide(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) {
  const LayoutState& g = ctx.layout;
  const std::int32_t page_height = ctx.canvas->PageHeight();
  if (grid.rows < 1 || grid.columns < 1) return false;
  std::vector<PlacedValue> placed;
  placed.reserve(static_cast<std::size_t>(answers.Count()));
  for (std::int32_t n = 1; n <= answers.Count() && n <= grid.rows * grid.columns; ++n) {
    const PenPosition at = FrameAnswerPosition(ctx, grid, n);
    placed.push_back(PlaceProductAnswer(answers.At(n).answer, at.x, at.y, g.answer_pitch,
                                        GlyphSize{g.small_glyph_width, g.small_glyph_height}));
  }
  // Each answer's extent: the smallest rectangle holding every picture of it that has room. A
  // picture of one answer can share area with one of another only where their extents share
  // area, so only answers whose extents meet are compared picture by picture.
  std::vector<Rect> extents;
  extents.reserve(placed.size());
  for (const PlacedValue& value : placed) {
    Rect extent{0, 0, 0, 0};
    bool any = false;
    for (const PlacedGlyph& a : value.Glyphs()) {
      if (!OnPage(a.rect, g.page_width, page_height)) return true;
      if (RectArea(a.rect) == 0) continue;
      extent = any ? Rect{std::min(extent.left, a.rect.left), std::min(extent.top, a.rect.top),
                          std::max(extent.right, a.rect.right), std::max(extent.bottom, a.rect.bottom)}
                   : a.rect;
      any = true;
    }
    extents.push_back(extent);
  }
  // Two answers side by side in a row read as two values only when they stand apart.
  for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
    const std::int32_t n = static_cast<std::int32_t>(i) + 1;
    if (n % grid.columns == 0) continue;  // the last of its row
    if (!ValuesStandApart(InkOf(ctx, placed[i]), InkOf(ctx, placed[i + 1]))) return true;
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (SharedArea(extents[i], extents[j]) == 0) continue;
      for (const PlacedGlyph& a : placed[i].Glyphs())
        for (const PlacedGlyph& b : placed[j].Glyphs())
          if (InkMeets(a.rect, ctx.glyphs.Glyph(a.slot), b.rect, ctx.glyphs.Glyph(b.slot))) return true;
    }
  return false;
}

}  // namespace

PlacedValue PlaceProductAnswer(std::int32_t product, std::int32_t x, std::int32_t y, std::int32_t pitch,
                               GlyphSize size) {
  // The fixed-column format in ten-thousandths keeps the thousands one column left of its
  // position; a product owns that column, so the format stands one column further right.
  PlacedValue placed = PlaceFixedColumnAnswer(product, kTenThousandths, x + pitch, y, pitch, size);
  placed.end_x = x;
  return placed;
}

void DrawProductAnswer(DrillContext& ctx, std::int32_t product) {
  const LayoutState& g = ctx.layout;
  DrawPlacedValue(ctx, PlaceProductAnswer(product, g.pen_x, g.pen_y, g.answer_pitch,
                                          GlyphSize{g.small_glyph_width, g.small_glyph_height}));
}

void FitProductAnswers(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) {
  if (!ProductAnswersCollide(ctx, grid, answers)) return;
  LayoutState& g = ctx.layout;
  auto narrow_to = [&g](std::int32_t pitch) {
    g.answer_pitch = pitch;
    const std::int32_t width_limit = (g.answer_pitch * 2) / 3;
    if (g.small_glyph_width > width_limit) g.small_glyph_width = width_limit;
    if (g.small_glyph_height > HeightForWidth(g.small_glyph_width)) g.small_glyph_height = HeightForWidth(g.small_glyph_width);
  };
  // 7 1/3 pitches, a glyph of two thirds of a pitch and a whole pitch to the next answer: 9.
  narrow_to(g.cell_width / 9);
  // Where two answers still read as one (narrow digits such as 1 leave wide gaps between their
  // ink), the pitch narrows further, a pixel at a time.
  while (g.answer_pitch > 1 && ProductAnswersCollide(ctx, grid, answers)) narrow_to(g.answer_pitch - 1);
}

}  // namespace dotdrill
