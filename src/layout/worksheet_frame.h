// The worksheet frame that every sheet printer runs in: run set-up, one document per sheet (two
// with the separate answer sheet), the name header, the cell walk through the store, the capture
// of answers into sheet_answers, the answer sizing and the answer grid. A printer plugs in by
// implementing WorksheetHooks; the frame owns the order of the steps, the hooks own the drawing.
//
// All positions are printer device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "platform/printer.h"
#include "store/problem.h"

namespace dotdrill {

// The rectangle of a picture w wide and h high with its top-left corner at (x, y).
constexpr Rect PictureRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Rect{x, y, x + w, y + h};
}

// The slot of the decimal point in ctx.glyphs.pictures; the digits are slots 0 to 9 and the
// operator signs the slots of their op_code.
inline constexpr int kPointSlot = 10;

// Every handwritten picture on a sheet is drawn three times into one and the same rectangle;
// DrawGlyph takes the count for the few pictures drawn another number of times.
void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times);
inline void DrawGlyph3(DrillContext& ctx, const Rect& r, Picture picture) { DrawGlyph(ctx, r, picture, 3); }

// The order of the cell walk: row by row (the column and horizontal sheets) or down each column
// first (the problem collections).
enum class WalkOrder { RowsOuter, ColumnsOuter };

// One cell of the walk: its row and column (from 1) and its place in walk order (from 1), which
// is also the index of its answer in sheet_answers.
struct Cell {
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::int32_t number = 0;
};

// The two constants of the answer sizing that differ between printers.
struct AnswerSizingRule {
  // Answer pictures are at most this many tenths of glyph_height high.
  std::int32_t height_tenths = 9;
  // When non-zero, answer pictures are also at most this many tenths of glyph_width wide.
  std::int32_t width_limit_tenths = 0;
};

// What one sheet printer supplies to the frame. The frame calls the hooks in the order of a run:
//   Prelude, (glyph tables, trace), Geometry, then per sheet: HeaderTop, HeaderExtras, per cell
//   ShiftCell, DrawProblem, Captured; AfterWalk; BeforeAnswerSizing, AfterPageFit,
//   AfterAnswerSizing, DrawAnswerGrid (which calls DrawAnswer per answer); finally EndRun.
// Everything a printer needs between hooks lives in ctx.layout, as the rules of the sheets read
// values that earlier steps left there.
class WorksheetHooks {
 public:
  virtual ~WorksheetHooks() = default;

  // Before the glyph tables are loaded (the column sheet sets lines_per_problem here).
  virtual void Prelude(DrillContext&) {}
  // The geometry routine that sets the starting layout values of the run.
  virtual void Geometry(DrillContext& ctx) = 0;

  // The y of the header's top (the division sheets start lower) and what the header shows
  // after the name field (the division sheets' instruction sentence).
  virtual std::int32_t HeaderTop(const DrillContext& ctx) const { return ctx.layout.left_margin; }
  virtual void HeaderExtras(DrillContext&) {}

  virtual WalkOrder Walk() const { return WalkOrder::RowsOuter; }
  // Moves cell_x after the frame has set it from the column (cell_y is not set yet).
  virtual void ShiftCell(DrillContext&, const Cell&) {}
  // Draws `problem` in the cell at (cell_x, cell_y); the store cursor stands on it.
  virtual void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) = 0;
  // After the frame has put the answer in sheet_answers[cell.number] (the division sheets keep
  // their remainders in step here).
  virtual void Captured(DrillContext&, const Problem&, const Cell&) {}
  // After the last cell of a sheet, before its answers.
  virtual void AfterWalk(DrillContext&) {}

  // The answer sizing: extra steps before its first step, after its page fit and after its
  // last step, and the constants of its glyph limit.
  virtual void BeforeAnswerSizing(DrillContext&) {}
  virtual AnswerSizingRule AnswerSizing() const { return {}; }
  virtual void AfterPageFit(DrillContext&) {}
  virtual void AfterAnswerSizing(DrillContext&) {}

  // Places the `count` answers of the sheet. The frame's grid (DrawFrameAnswerGrid) puts them
  // in the rows and columns of the problems; the problem collections place them their own way.
  virtual void DrawAnswerGrid(DrillContext& ctx, std::int32_t count);
  // Draws sheet_answers[n] from (pen_x, pen_y) in the printer's answer format.
  virtual void DrawAnswer(DrillContext& ctx, std::int32_t n) = 0;

  // After the last sheet, also when no sheet was printed.
  virtual void EndRun(DrillContext&) {}
};

// A whole print run of `hooks` on ctx.printer (which must be set), with trace events to
// ctx.trace when it is set: set-up, the requested number of sheets, end of run.
void RunWorksheet(DrillContext& ctx, WorksheetHooks& hooks);

// The pieces of a run, for printers that replace one of them and for tests.
// The name field: 名前 and a pair of parentheses up to the right margin.
void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks);
// Sets answer_pitch, small_glyph_width and small_glyph_height (and may lower glyph_height) for the
// answers of the sheet, from the glyph_height the sheet left.
void SizeAnswers(DrillContext& ctx, WorksheetHooks& hooks);
// The answers in the rows and columns of the problems, packed cell_width apart, either under the
// problem area (from print_height) or at the top of the separate answer sheet (from top_margin).
void DrawFrameAnswerGrid(DrillContext& ctx, WorksheetHooks& hooks, std::int32_t count);

}  // namespace dotdrill
