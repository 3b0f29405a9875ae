#include "printers/product_answer_format.h"

#include "layout/worksheet_frame.h"

namespace dotdrill {
namespace {

// The unit of a product's places, in ten-thousandths: 10000 for the units, 1000 for the tenths.
constexpr std::int32_t kUnit = 10000;

constexpr std::int32_t PowerOfTen(int power) {
  std::int32_t v = 1;
  for (int i = 0; i < power; ++i) v *= 10;
  return v;
}

// The digit of `product` worth 10^power ten-thousandths: power 7 is the thousands, 4 the units,
// 3 the tenths, 0 the ten-thousandths.
constexpr std::int32_t PlaceDigit(std::int32_t product, int power) { return (product / PowerOfTen(power)) % 10; }

}  // namespace

void DrawProductAnswer(DrillContext& ctx, std::int32_t product) {
  const LayoutState& g = ctx.layout;
  const std::int32_t t = g.answer_pitch;
  const std::int32_t y = g.pen_y;
  std::int32_t x = g.pen_x;
  auto draw = [&](std::int32_t width, Picture picture) {
    DrawGlyph3(ctx, PictureRect(x, y, width, g.small_glyph_height), picture);
  };
  // Every place keeps its column, drawn or not.
  auto place = [&](int power, bool shown) {
    if (shown) draw(g.small_glyph_width, ctx.glyphs.Glyph(PlaceDigit(product, power)));
    x += t;
  };

  // The integer places: the thousands when not 0, the hundreds and tens once the product
  // reaches them, the units always.
  place(7, PlaceDigit(product, 7) != 0);
  place(6, product > 100 * kUnit - 1);
  place(5, product > 10 * kUnit - 1);
  place(4, true);

  // The point and the decimal places up to the last one that is not 0.
  if (product % kUnit != 0) draw(g.small_glyph_width / 3, ctx.glyphs.Glyph(kPointSlot));
  x += t / 3;
  for (int power = 3; power >= 0; --power) place(power, product % PowerOfTen(power + 1) != 0);
}

}  // namespace dotdrill
