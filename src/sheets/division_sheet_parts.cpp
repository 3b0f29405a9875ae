#include "sheets/division_sheet_parts.h"

#include "layout/glyph_drawing.h"

namespace dotdrill {
namespace {

// The sentence of each division_mode: categories 45 to 47 divide on until the division comes
// out even, 48 and 49 stop at the ones or the tenths with a remainder, 50 rounds to tenths.
struct Sentence {
  DivisionMode division_mode;
  std::string_view text;
};
constexpr Sentence kSentences[] = {
    {DivisionMode::UntilEven, "わり切れるまでわり進みましょう。"},
    {DivisionMode::WholeWithRemainder, "一の位までの商とあまりをもとめましょう。"},
    {DivisionMode::TenthsWithRemainder, "十分の一の位までの商とあまりをもとめましょう。"},
    {DivisionMode::RoundedToTenths, "商は四捨五入して十分の一の位までのがい数でもとめましょう。"},
};

}  // namespace

std::string_view InstructionSentence(DivisionMode division_mode) {
  for (const Sentence& s : kSentences)
    if (s.division_mode == division_mode) return s.text;
  return {};
}

std::int32_t DivisionValueAdvance(std::int32_t v, DecimalScale scale, std::int32_t pitch) {
  std::int32_t places = 0;
  for (int place = kThousands; place >= kUnits; --place)
    if (place == kUnits || Reaches(v, place, scale)) ++places;
  for (int place = 1; place <= scale.fraction_places && ShowsFractionPlace(v, place, scale); ++place) ++places;
  return places * pitch + pitch / 3;
}

void WriteFourPlaceQuotient(DrillContext& ctx, std::int32_t v) {
  LayoutState& g = ctx.layout;
  const std::int32_t q = g.answer_pitch;
  const ValueScope mark(ctx);
  auto draw = [&](std::int32_t width, Picture picture) {
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, width, g.small_glyph_height), picture);
  };

  // Four integer places, each taking its pitch drawn or not: the thousands and hundreds when not
  // 0, the tens once the value reaches them, the units always.
  for (int place = kThousands; place >= kUnits; --place) {
    const std::int32_t d = IntegerDigit(v, place, kHundredths);
    const bool shown = place == kUnits || (place == kTens ? Reaches(v, kTens, kHundredths) : d != 0);
    if (shown) draw(g.small_glyph_width, ctx.glyphs.Glyph(d));
    g.pen_x += q;
  }

  if (HasFraction(v, kHundredths)) draw(g.small_glyph_width / 3, ctx.glyphs.Glyph(kPointSlot));
  g.pen_x += q / 3;
  // The decimals take their pitch only when they are drawn.
  for (int place = 1; place <= kHundredths.fraction_places && ShowsFractionPlace(v, place, kHundredths); ++place) {
    draw(g.small_glyph_width, ctx.glyphs.Glyph(FractionDigit(v, place, kHundredths)));
    g.pen_x += q;
  }
}

void WriteRemainderTail(DrillContext& ctx, std::int32_t remainder) {
  LayoutState& g = ctx.layout;
  if (ctx.request.remainder_mode != RemainderMode::Shown) return;
  DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, g.small_glyph_width, g.small_glyph_height),
            ctx.glyphs.Glyph(kEllipsisSlot), 1);
  g.pen_x += g.answer_pitch;
  DrawCompactValue(ctx, remainder, kTenThousandths, {g.small_glyph_width, g.small_glyph_height},
                   g.small_glyph_width / 3, g.answer_pitch);
}

void DrawDivisionBracket(DrillContext& ctx, const DivisionBracket& bracket) {
  LayoutState& g = ctx.layout;
  DrawGlyph(ctx, Rect{g.pen_x, g.pen_y - g.glyph_height / 3, g.pen_x + g.glyph_width / 4, g.pen_y + bracket.depth},
            ctx.glyphs.Glyph(kBracketSlot), 4);
  g.pen_x += g.digit_pitch / 3;
  Canvas& canvas = *ctx.canvas;
  const std::int32_t y = g.pen_y - g.glyph_height / 3 + g.glyph_height / 10;
  canvas.SetPenWidth(bracket.pen_width);
  canvas.MoveTo(g.pen_x - g.digit_pitch / 4, y);
  canvas.LineTo(g.pen_x + bracket.overline_length, y);
}

std::int32_t DivisionSheetHooks::HeaderTop(const DrillContext& ctx) const {
  // A quarter glyph lower than the other sheets, to leave room for the sentence above the name.
  return ctx.layout.left_margin + ctx.layout.glyph_height / 4;
}

void DivisionSheetHooks::HeaderExtras(DrillContext& ctx) {
  LayoutState& g = ctx.layout;
  // The sentence stands at the left margin, half a glyph above the header's usual top, its text
  // line half a glyph high.
  g.pen_x = g.left_margin;
  g.pen_y = g.left_margin - g.glyph_height / 2;
  ctx.canvas->SetFontHeight(g.glyph_height / 2);
  const std::string_view sentence = InstructionSentence(ctx.request.division_mode);
  if (!sentence.empty()) ctx.canvas->TextOut(g.pen_x, g.pen_y, sentence);
}

}  // namespace dotdrill
