// The glyph tables through which the printers reach the handwritten pictures: Glyphs (slots
// 0..20: digits, point, operator signs by OpCode, ellipsis, closing parenthesis, cup) and
// CircledNumbers (1..30). They hold picture names only; both are empty until Button1Click.
#pragma once

#include <array>

#include "platform/picture.h"

namespace dotdrill {

struct GlyphTables {
  std::array<Picture, 21> Glyphs{};          // all Picture::None until loaded
  std::array<Picture, 31> CircledNumbers{};  // slots 1..30; slot 0 stays None
  Picture GlyphSlot = Picture::None;         // the header picture about to be drawn

  // "手書き文字配列": fills both tables, in slot order. Calling it again sets the same values.
  void Button1Click();
};

// The word 名前 of the sheet header.
inline constexpr Picture NameLabel = Picture::Name;

}  // namespace dotdrill
