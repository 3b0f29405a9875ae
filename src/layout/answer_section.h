// The answer section of a sheet: the sizing of the answer glyphs and the frame's answer grid,
// which puts the records in the rows and columns of the problems.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "layout/sheet_answers.h"
#include "layout/worksheet_hooks.h"

namespace dotdrill {

// Sets answer_pitch, small_glyph_width and small_glyph_height (and may lower glyph_height) for the
// answers of the sheet, from the glyph_height the sheet left.
void SizeAnswers(DrillContext& ctx, WorksheetHooks& hooks);
// A pen position.
struct PenPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Where the frame's grid puts answer record n (from 1, rows outer): column k of its row at
// (k - 1) * cell_width + left_margin, row j at (j - 1) * glyph_height from print_height, or from
// top_margin on the separate answer sheet.
PenPosition FrameAnswerPosition(const DrillContext& ctx, const SheetGrid& grid, std::int32_t n);
// The answers in the rows and columns of the problems, packed cell_width apart, either under the
// problem area (from print_height) or at the top of the separate answer sheet (from top_margin).
void DrawFrameAnswerGrid(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const SheetAnswers& answers);

}  // namespace dotdrill
