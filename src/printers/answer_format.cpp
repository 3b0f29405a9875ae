#include "printers/addsub_answer_format.h"

#include "layout/worksheet_frame.h"
#include "printers/hundredths_places.h"

namespace dotdrill {

void DrawAddSubAnswer(DrillContext& ctx, std::int32_t answer) {
  const LayoutState& g = ctx.layout;
  const std::int32_t x0 = g.pen_x;
  const std::int32_t y0 = g.pen_y;
  const std::int32_t q = g.answer_pitch;
  auto draw = [&](std::int32_t x, std::int32_t width, Picture picture) {
    DrawGlyph3(ctx, PictureRect(x, y0, width, g.small_glyph_height), picture);
  };
  auto digit = [&](std::int32_t x, std::int32_t d) { draw(x, g.small_glyph_width, ctx.glyphs.pictures[d]); };

  const bool four_places = Reaches(answer, kThousands);
  if (four_places) digit(x0 - q, IntegerDigit(answer, kThousands));
  if (IntegerDigit(answer, kHundreds) != 0 || four_places) digit(x0, IntegerDigit(answer, kHundreds));
  if (Reaches(answer, kTens)) digit(x0 + q, IntegerDigit(answer, kTens));
  digit(x0 + 2 * q, IntegerDigit(answer, kUnits));
  if (HasFraction(answer)) {
    draw(x0 + 3 * q, g.small_glyph_width / 3, ctx.glyphs.pictures[kPointSlot]);
    digit(x0 + 3 * q + q / 3, Tenths(answer));
  }
  if (Hundredths(answer) != 0) digit(x0 + 4 * q + q / 3, Hundredths(answer));
}

}  // namespace dotdrill
