#include "context/glyph_tables.h"

namespace dotdrill {
namespace {

// Slot 10 onwards of pictures; slots 0..9 are the digits. Slots 11..14 are the operator signs
// in op_code order, and the cup fills the last three slots.
constexpr Picture kGlyphsFrom10[] = {
    Picture::Point, Picture::Plus,     Picture::Minus,  Picture::Times, Picture::Divide, Picture::Equals,
    Picture::Ellipsis, Picture::RParen, Picture::Cup,   Picture::Cup,   Picture::Cup,
};

}  // namespace

void GlyphTables::Load() {
  for (int d = 0; d <= 9; ++d) glyphs_[d] = DigitPicture(d);
  for (int s = 10; s <= kLastGlyph; ++s) glyphs_[s] = kGlyphsFrom10[s - 10];
  for (int k = 1; k <= kLastCircledNumber; ++k) circled_numbers_[k] = CircledPicture(k);
}

}  // namespace dotdrill
