// The glyph tables through which the sheet layouts reach the handwritten pictures: the glyphs (slots
// 0..20: digits, point, operator signs by op_code, ellipsis, closing parenthesis, cup) and the
// circled numbers (1..30). They hold picture names only; both are empty until Load. A slot
// outside a table is refused (see store/checked_index.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/picture.h"
#include "store/checked_index.h"

namespace dotdrill {

class GlyphTables {
 public:
  static constexpr std::int32_t kLastGlyph = 20;
  static constexpr std::int32_t kLastCircledNumber = 30;

  // "手書き文字配列": fills both tables, in slot order. Calling it again sets the same values.
  void Load();

  // The picture of glyph slot 0..20 (Picture::None until loaded).
  Picture Glyph(std::int32_t slot) const { return CheckedSlot(glyphs_, slot, 0, kLastGlyph, "glyph slots"); }
  // The circled number n, 1..30 (Picture::None until loaded).
  Picture CircledNumber(std::int32_t n) const {
    return CheckedSlot(circled_numbers_, n, 1, kLastCircledNumber, "circled numbers");
  }

  Picture header_picture = Picture::None;  // the header picture being drawn; the last one stays

 private:
  std::array<Picture, kLastGlyph + 1> glyphs_{};                   // all Picture::None until loaded
  std::array<Picture, kLastCircledNumber + 1> circled_numbers_{};  // slots 1..30; slot 0 unused
};

// The word 名前 of the sheet header.
inline constexpr Picture kNameLabel = Picture::Name;

}  // namespace dotdrill
