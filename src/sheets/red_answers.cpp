#include "sheets/red_answers.h"

#include <algorithm>
#include <optional>

#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "platform/ink_boxes.h"
#include "sheets/working_marks.h"

namespace dotdrill {

int ShownDecimals(std::int32_t v, DecimalScale scale) {
  int shown = 0;
  for (int place = 1; place <= scale.fraction_places; ++place)
    if (ShowsFractionPlace(v, place, scale)) shown = place;
  return shown;
}

void WriteColumnAnswer(DrillContext& ctx, const AnswerColumns& at, std::int32_t v, DecimalScale scale, int decimals,
                       GlyphSize size, std::int32_t point_width) {
  auto digit = [&](std::int32_t x, std::int32_t d) {
    DrawGlyph3(ctx, PictureRect(x, at.y, size.width, size.height), ctx.glyphs.Glyph(d));
  };
  const int highest = scale.fraction_places == 4 ? 5 : 7;  // the highest place a 32-bit value reaches
  const ValueScope mark(ctx);
  for (int place = kUnits; place <= highest; ++place) {
    if (place != kUnits && !Reaches(v, place, scale)) break;
    digit(at.units_x - place * at.pitch, IntegerDigit(v, place, scale));
  }
  if (decimals == 0) return;
  // The point stands in the gap after the units digit; where that gap is narrower than the
  // point's white ground, the point starts where the digit's ink ends, so the digit stays whole.
  const Rect units = PictureRect(at.units_x, at.y, size.width, size.height);
  const std::int32_t point_x = PointClearOf(units, ctx.glyphs.Glyph(IntegerDigit(v, kUnits, scale)), at.point_x);
  const Rect point = PictureRect(point_x, at.y, point_width, size.height);
  DrawGlyph3(ctx, point, ctx.glyphs.Glyph(kPointSlot));
  for (int place = 1; place <= decimals; ++place)
    digit(at.tenths_x + (place - 1) * at.pitch, FractionDigit(v, place, scale));
  if (at.strike_pen == 0) return;

  // The trailing zeros, from the last place back, then the point when they were all the places.
  auto strike = [&](const Rect& drawn, Picture picture) { StrikeOut(ctx, drawn, picture, at.strike_pen); };
  int place = decimals;
  for (; place >= 1 && FractionDigit(v, place, scale) == 0; --place)
    strike(PictureRect(at.tenths_x + (place - 1) * at.pitch, at.y, size.width, size.height), ctx.glyphs.Glyph(0));
  if (place == 0) strike(point, ctx.glyphs.Glyph(kPointSlot));
}

std::int32_t ProblemLineEnd(const Problem& problem, GlyphSize size, std::int32_t pitch, std::int32_t x) {
  // The same steps as DrawProblemLine.
  x = PlaceCompactValue(problem.operand1, kHundredths, size, size.width / 3, pitch, x, 0).end_x;
  x += pitch / 2;
  x = x + pitch + pitch / 2;
  return PlaceCompactValue(problem.operand2, kHundredths, size, size.width / 4, pitch, x, 0).end_x;
}

namespace {

// あまり half a pitch after x and the remainder `v` half a pitch after the word.
void PlaceRemainder(std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch, std::int32_t v, Rect& word,
                    PlacedValue& value) {
  const std::int32_t word_x = x + pitch / 2;
  const std::int32_t word_width = RemainderWordWidth(size);
  word = Rect{word_x, y + size.height / 4, word_x + word_width, y + size.height};
  value = PlaceCompactValue(v, kTenThousandths, size, size.width / 4, pitch, word_x + word_width + pitch / 2, y);
}

std::int32_t RightEdge(const Rect& word, const PlacedValue& value) {
  std::int32_t right = word.right;
  for (const PlacedGlyph& g : value.Glyphs()) right = std::max(right, g.rect.right);
  return right;
}

// The pictures of "= v" with the pen at (x, y): the sign a quarter pitch on, the value a pitch
// and a quarter after the sign; with a remainder, あまり half a pitch after the value and the
// remainder half a pitch after the word.
struct LineAnswer {
  Rect sign;
  PlacedValue value;
  bool with_remainder = false;
  Rect word;
  PlacedValue remainder;

  std::int32_t Right() const {
    std::int32_t right = std::max(sign.right, word.right);
    for (const PlacedValue* v : {&value, &remainder})
      for (const PlacedGlyph& g : v->Glyphs()) right = std::max(right, g.rect.right);
    return right;
  }
};

LineAnswer PlaceLineAnswer(std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch, std::int32_t v,
                           DecimalScale scale, std::optional<std::int32_t> remainder) {
  LineAnswer a;
  const std::int32_t sign_x = x + pitch / 4;
  a.sign = PictureRect(sign_x, y, size.width, size.height);
  a.value = PlaceCompactValue(v, scale, size, size.width / 4, pitch, sign_x + pitch + pitch / 4, y);
  if (remainder) {
    a.with_remainder = true;
    PlaceRemainder(a.value.end_x, y, size, pitch, *remainder, a.word, a.remainder);
  }
  return a;
}

// How far an answer may reach beside its problem where it has a next line to go to: no further
// than its own cell's right edge (where the cell's rule ends). Beyond that it would run towards
// the next cell's problem and, printed in grey, read as part of it; on the next line it stands
// clear of it.
std::int32_t BesideLimit(const DrillContext& ctx, std::int32_t right_limit) {
  return std::min(right_limit, ctx.layout.cell_x + ctx.layout.cell_width);
}

}  // namespace

std::int32_t WriteLineAnswer(DrillContext& ctx, std::int32_t line_end, std::int32_t y, GlyphSize size,
                             std::int32_t pitch, std::int32_t v, DecimalScale scale,
                             std::optional<std::int32_t> remainder, std::int32_t right_limit,
                             std::optional<PenPosition> next_line, const ValueInk* apart_from) {
  LineAnswer placed = PlaceLineAnswer(line_end, y, size, pitch, v, scale, remainder);
  if (next_line && placed.Right() > BesideLimit(ctx, right_limit)) {
    line_end = next_line->x;
    y = next_line->y;
    placed = PlaceLineAnswer(line_end, y, size, pitch, v, scale, remainder);
  }
  // The answer's last value stands apart from the value after it on the line.
  auto apart = [&](const LineAnswer& a) {
    return !apart_from || ValuesStandApart(InkOf(ctx, a.with_remainder ? a.remainder : a.value), *apart_from);
  };
  // Where even that leaves no room, the answer narrows until it ends at the limit, centred on
  // the line's height, clear of the lines above and below as far as the line itself is.
  if ((placed.Right() > right_limit || !apart(placed)) && right_limit > line_end) {
    const std::int64_t room = std::int64_t(right_limit) - line_end;
    const std::int64_t need = std::int64_t(placed.Right()) - line_end;
    std::int32_t narrow_pitch =
        need > room ? static_cast<std::int32_t>(pitch * room / need) : std::max(pitch - 1, 1);
    auto narrowed = [&](std::int32_t p) {
      const std::int32_t width = std::min(size.width, p);
      const GlyphSize small{width, std::min(size.height, HeightForWidth(width))};
      return PlaceLineAnswer(line_end, y + (size.height - small.height) / 2, small, p, v, scale, remainder);
    };
    placed = narrowed(narrow_pitch);
    while (narrow_pitch > 1 && (placed.Right() > right_limit || !apart(placed))) placed = narrowed(--narrow_pitch);
  }
  DrawGlyph3(ctx, placed.sign, ctx.glyphs.Glyph(kEqualsSlot));
  DrawPlacedValue(ctx, placed.value);
  if (!placed.with_remainder) return placed.value.end_x;
  DrawGlyph3(ctx, placed.word, Picture::Amari);
  DrawPlacedValue(ctx, placed.remainder);
  return placed.remainder.end_x;
}

void WriteRemainder(DrillContext& ctx, std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch,
                    std::int32_t v, std::int32_t right_limit, PenPosition next_line) {
  Rect word;
  PlacedValue value;
  PlaceRemainder(x, y, size, pitch, v, word, value);
  if (RightEdge(word, value) > BesideLimit(ctx, right_limit))
    PlaceRemainder(next_line.x, next_line.y, size, pitch, v, word, value);
  DrawGlyph3(ctx, word, Picture::Amari);
  DrawPlacedValue(ctx, value);
}

std::int32_t CellRightLimit(DrillContext& ctx, std::int32_t lead) {
  return std::min(ctx.canvas->PageWidth(), ctx.layout.cell_x + ctx.layout.col_pitch + lead);
}

std::int32_t CollectionRightLimit(DrillContext& ctx, GlyphSize size, std::int32_t pitch) {
  const std::int32_t page = ctx.canvas->PageWidth();
  const std::int32_t next = ctx.layout.cell_x + ctx.layout.col_pitch;
  if (next >= page) return page;
  std::int32_t digit_ink = 0;
  for (int d = 0; d <= 9; ++d) {
    const Rect ink = InkRect(PictureRect(0, 0, size.width, size.height), DigitPicture(d));
    digit_ink = std::max(digit_ink, ink.right - ink.left);
  }
  const std::int32_t inner_gap = std::max(0, pitch - digit_ink);
  return next - std::max(digit_ink, 2 * inner_gap);
}

std::optional<ValueInk> NextColumnNumber(DrillContext& ctx, const Rect& number, Picture picture) {
  if (number.left >= ctx.canvas->PageWidth()) return std::nullopt;
  ValueInk ink;
  AddGlyphInk(ink, number, picture);
  return ink;
}

std::int32_t RemainderWordWidth(GlyphSize size) {
  // The picture of the word is 360 x 106: three kana in a row.
  return ((size.height * 3) / 4) * 360 / 106;
}

}  // namespace dotdrill
