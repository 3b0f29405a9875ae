// The glyph tables through which the printers reach the handwritten pictures: pictures (slots
// 0..20: digits, point, operator signs by op_code, ellipsis, closing parenthesis, cup) and
// circled_numbers (1..30). They hold picture names only; both are empty until Load.
#pragma once

#include <array>

#include "platform/picture.h"

namespace dotdrill {

struct GlyphTables {
  std::array<Picture, 21> pictures{};          // all Picture::None until loaded
  std::array<Picture, 31> circled_numbers{};  // slots 1..30; slot 0 stays None
  Picture glyph_slot = Picture::None;         // the header picture about to be drawn

  // "手書き文字配列": fills both tables, in slot order. Calling it again sets the same values.
  void Load();
};

// The word 名前 of the sheet header.
inline constexpr Picture kNameLabel = Picture::Name;

}  // namespace dotdrill
