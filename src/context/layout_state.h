// The layout values of a print run. All lengths are device pixels; origin at the
// top-left of the printable area; integer arithmetic truncates toward zero. A geometry routine
// sets the starting values at the start of every run; the sheet layouts then change the glyph sizes
// per problem and per sheet, and later steps read whatever an earlier step left.
#pragma once

#include <cstdint>

namespace dotdrill {

struct LayoutState {
  // Page and grid: the printable area the geometry took, the margins, and the rows and columns
  // of problem cells with their pitches.
  std::int32_t print_height = 0;  // bottom of the problem area; the answers start here
  std::int32_t page_width = 0;
  std::int32_t left_margin = 0;
  std::int32_t top_margin = 0;
  std::int32_t row_count = 0;
  std::int32_t columns = 0;
  std::int32_t col_gap = 0;
  std::int32_t row_pitch = 0;     // distance from one row of cells to the next
  std::int32_t col_pitch = 0;     // distance from one column of cells to the next

  // Cell: its size, one line of it, and the top-left corner of the cell being drawn.
  std::int32_t cell_height = 0;
  std::int32_t cell_width = 0;
  std::int32_t line_height = 0;
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;

  // Glyph sizes: the problems' digits, the small digits (problem lines and answers) and the
  // header's pictures. The sheet layouts change them per problem and per sheet.
  std::int32_t glyph_height = 0;
  std::int32_t glyph_width = 0;
  std::int32_t small_glyph_height = 0;
  std::int32_t small_glyph_width = 0;
  std::int32_t header_glyph_height = 0;
  std::int32_t header_glyph_width = 0;
  std::int32_t max_digit_count = 0;  // the most digits of a problem among the first records

  // Pen: where the next picture goes, and the spacing of the problem being drawn.
  std::int32_t pen_x = 0;
  std::int32_t pen_y = 0;
  std::int32_t digit_pitch = 0;   // distance between digit columns of the problem being drawn
  std::int32_t rule_end = 0;      // x of the rightmost digit that reaches the rule

  // Answers: the distance between answer digits, set once per sheet.
  std::int32_t answer_pitch = 0;
};

// The aspect of a digit picture, 101 wide and 142 high, multiplication first.
constexpr std::int32_t WidthForHeight(std::int32_t height) { return (height * 101) / 142; }
constexpr std::int32_t HeightForWidth(std::int32_t width) { return (width * 142) / 101; }

}  // namespace dotdrill
