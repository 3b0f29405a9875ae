// The layout values of a print run. All lengths are printer device pixels; origin at the
// top-left of the printable area; integer arithmetic truncates toward zero. A geometry routine
// sets the starting values at the start of every run; the printers then change the glyph sizes
// per problem and per sheet, and later steps read whatever an earlier step left.
#pragma once

#include <cstdint>

namespace dotdrill {

struct LayoutState {
  std::int32_t PrintHeight = 0;
  std::int32_t PageWidth = 0;
  std::int32_t LeftMargin = 0;
  std::int32_t TopMargin = 0;
  std::int32_t RowCount = 0;
  std::int32_t ColCount = 0;
  std::int32_t ColGap = 0;
  std::int32_t CellHeight = 0;
  std::int32_t CellWidth = 0;
  std::int32_t RowPitch = 0;
  std::int32_t ColPitch = 0;
  std::int32_t LineHeight = 0;
  std::int32_t GlyphHeight = 0;
  std::int32_t GlyphWidth = 0;
  std::int32_t SmallGlyphHeight = 0;
  std::int32_t SmallGlyphWidth = 0;
  std::int32_t HeaderGlyphHeight = 0;
  std::int32_t HeaderGlyphWidth = 0;
  std::int32_t CellX = 0;
  std::int32_t CellY = 0;
  std::int32_t PenX = 0;
  std::int32_t PenY = 0;
  std::int32_t MaxDigitCount = 0;

  std::int32_t DigitPitch = 0;   // distance between digit columns of the problem being drawn
  std::int32_t RuleEnd = 0;      // x of the rightmost digit that reaches the rule
  std::int32_t AnswerPitch = 0;  // distance between answer digits, per sheet
};

// The aspect of a digit picture, 101 wide and 142 high, multiplication first.
constexpr std::int32_t WidthForHeight(std::int32_t height) { return (height * 101) / 142; }
constexpr std::int32_t HeightForWidth(std::int32_t width) { return (width * 142) / 101; }

}  // namespace dotdrill
