#include "layout/sheet_header.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {

FullHeaderPlaces PlaceFullHeader(const LayoutState& g, std::int32_t top) {
  const std::int32_t hw = g.header_glyph_width;
  const std::int32_t hh = g.header_glyph_height;
  const std::int32_t word_width = (hw * 3) / 2;
  auto word_at = [&](std::int32_t x) { return Rect{x, top + hh / 4, x + word_width, top + hh}; };
  FullHeaderPlaces p;
  // From the left margin: room for the month, 月, room for the day, 日.
  p.month = word_at(g.left_margin + hw * 2);
  p.day = word_at(p.month.right + hw * 2);
  // From the right margin: 点, and before it the box the score is written in.
  p.score = word_at(g.page_width - g.left_margin - word_width);
  p.score_box = Rect{p.score.left - hw / 4 - hw * 4, top, p.score.left - hw / 4, top + (hh * 4) / 3};
  p.closing_parenthesis_x = p.score_box.left - hw / 2 - hw / 3;
  return p;
}

void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  GlyphTables& glyphs = ctx.glyphs;
  const std::int32_t hw = g.header_glyph_width;
  const std::int32_t hh = g.header_glyph_height;
  // Both parentheses have the same shape: a third of a header glyph wide, a third taller.
  auto parenthesis_at = [&](std::int32_t x) { return Rect{x, g.pen_y, x + hw / 3, g.pen_y + (hh * 4) / 3}; };
  const bool full = ctx.request.header == HeaderKind::Full;

  g.pen_x = g.page_width / 3;
  g.pen_y = hooks.HeaderTop(ctx);
  const FullHeaderPlaces places = PlaceFullHeader(g, g.pen_y);
  if (full) {
    glyphs.header_picture = Picture::Month;
    DrawGlyph3(ctx, places.month, glyphs.header_picture);
    glyphs.header_picture = Picture::Day;
    DrawGlyph3(ctx, places.day, glyphs.header_picture);
  }
  glyphs.header_picture = kNameLabel;
  DrawGlyph3(ctx, Rect{g.pen_x, g.pen_y + hh / 4, g.pen_x + hw * 3, g.pen_y + hh}, glyphs.header_picture);

  g.pen_x = g.pen_x + hw * 3 + hw / 4;
  glyphs.header_picture = Picture::LParen;
  DrawGlyph3(ctx, parenthesis_at(g.pen_x), glyphs.header_picture);

  // glyph_width as it stands: the geometry's value on the first sheet, afterwards whatever the
  // previous sheet left, so the closing parenthesis may move from sheet to sheet.
  g.pen_x = g.page_width - g.left_margin - g.glyph_width;
  // With the score box the parenthesis closes before the box, at the same place on every sheet.
  if (full) g.pen_x = places.closing_parenthesis_x;
  glyphs.header_picture = Picture::RParen;
  DrawGlyph3(ctx, parenthesis_at(g.pen_x), glyphs.header_picture);

  if (full) {
    const Rect& box = places.score_box;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(hh / 27 + 1);
    canvas.MoveTo(box.left, box.top);
    canvas.LineTo(box.right, box.top);
    canvas.LineTo(box.right, box.bottom);
    canvas.LineTo(box.left, box.bottom);
    canvas.LineTo(box.left, box.top);
    glyphs.header_picture = Picture::Score;
    DrawGlyph3(ctx, places.score, glyphs.header_picture);
  }

  hooks.HeaderExtras(ctx);
}

}  // namespace dotdrill
