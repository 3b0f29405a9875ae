/*
 * Writes answers in two ways. WriteColumnAnswer puts digits at column positions the caller has
 * worked out; WriteEqualsAnswer and WriteRemainderWord lay out a compact value after a given x,
 * draw it and return where it ends, so that one piece can follow another on a line. ProblemLineEnd
 * measures a problem line without drawing it. Positions travel through arguments and return
 * values, not through pen_x and pen_y.
 */
#include "printers/red_answers.h"

#include "layout/worksheet_frame.h"

namespace dotdrill {

// Keeps the last place that shows: in hundredths 1250 gives 1, 1205 gives 2 and 1200 gives 0.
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
  for (int place = kUnits; place <= highest; ++place) {
    if (place != kUnits && !Reaches(v, place, scale)) break;
    digit(at.units_x - place * at.pitch, IntegerDigit(v, place, scale));
  }
  // The caller's count decides here, not v: 1.25 + 1.75 with two decimals is written 3.00.
  if (decimals == 0) return;
  DrawGlyph3(ctx, PictureRect(at.point_x, at.y, point_width, size.height), ctx.glyphs.Glyph(kPointSlot));
  for (int place = 1; place <= decimals; ++place)
    digit(at.tenths_x + (place - 1) * at.pitch, FractionDigit(v, place, scale));
}

std::int32_t ProblemLineEnd(const Problem& problem, GlyphSize size, std::int32_t pitch, std::int32_t x) {
  // The same steps as DrawProblemLine.
  x = PlaceCompactValue(problem.operand1, kHundredths, size, size.width / 3, pitch, x, 0).end_x;
  // Each half is truncated on its own: a pitch of 31 adds 15 and then 46, 61 in all, so folding
  // the steps into 2 * pitch would miss the drawn line's end.
  x += pitch / 2;
  x = x + pitch + pitch / 2;
  return PlaceCompactValue(problem.operand2, kHundredths, size, size.width / 4, pitch, x, 0).end_x;
}

std::int32_t WriteEqualsAnswer(DrillContext& ctx, std::int32_t line_end, std::int32_t y, GlyphSize size,
                               std::int32_t pitch, std::int32_t v, DecimalScale scale) {
  const std::int32_t sign_x = line_end + pitch / 2;
  DrawGlyph3(ctx, PictureRect(sign_x, y, size.width, size.height), ctx.glyphs.Glyph(kEqualsSlot));
  const PlacedValue placed = PlaceCompactValue(v, scale, size, size.width / 4, pitch, sign_x + pitch + pitch / 2, y);
  DrawPlacedValue(ctx, placed);
  return placed.end_x;
}

// Multiplying before dividing keeps the ratio: a height of 40 gives 30 * 360 / 106 = 101, while
// 360 / 106 taken first would give 90.
std::int32_t RemainderWordWidth(GlyphSize size) {
  // The picture of the word is 360 x 106: three kana in a row.
  return ((size.height * 3) / 4) * 360 / 106;
}

std::int32_t WriteRemainderWord(DrillContext& ctx, std::int32_t x, std::int32_t y, GlyphSize size, std::int32_t pitch,
                                std::int32_t v) {
  const std::int32_t word_x = x + pitch / 2;
  const std::int32_t word_width = RemainderWordWidth(size);
  DrawGlyph3(ctx, Rect{word_x, y + size.height / 4, word_x + word_width, y + size.height}, Picture::Amari);
  const PlacedValue placed =
      PlaceCompactValue(v, kTenThousandths, size, size.width / 4, pitch, word_x + word_width + pitch / 2, y);
  DrawPlacedValue(ctx, placed);
  return placed.end_x;
}

}  // namespace dotdrill
