// The worksheet frame that every sheet layout runs in: run set-up, one document per sheet (two
// with the separate answer sheet), the name header, the cell walk through the store, the capture
// of one answer record per cell (SheetAnswers), the answer sizing and the answer grid. A sheet layout
// plugs in by implementing WorksheetHooks; the frame owns the order of the steps and the sheet's
// answers, the hooks own the drawing.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "layout/sheet_answers.h"
#include "platform/canvas.h"
#include "store/problem.h"

namespace dotdrill {

// The ink of the red answer copy.
struct Ink {
  std::uint8_t red = 0, green = 0, blue = 0;
};
inline constexpr Ink kRedInk{220, 0, 0};

// The rectangle of a picture w wide and h high with its top-left corner at (x, y).
constexpr Rect PictureRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Rect{x, y, x + w, y + h};
}

// The glyph slot of the decimal point (ctx.glyphs.Glyph); the digits are slots 0 to 9 and the
// operator signs the slots of their op_code.
inline constexpr int kPointSlot = 10;

// Every handwritten picture on a sheet is drawn three times into one and the same rectangle;
// DrawGlyph takes the count for the few pictures drawn another number of times.
void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times);
inline void DrawGlyph3(DrillContext& ctx, const Rect& r, Picture picture) { DrawGlyph(ctx, r, picture, 3); }

// The order of the cell walk: row by row (the column and horizontal sheets) or down each column
// first (the problem collections).
enum class WalkOrder { RowsOuter, ColumnsOuter };

// The rows and columns of a run's sheets. The geometry may exchange the request's rows and columns
// (a landscape page never has more rows than columns); the frame reads them once, right after the
// geometry, and every step of the run (the cell walk, the answer grid, a sheet layout's own grid) uses
// this one value.
struct SheetGrid {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

// One cell of the walk: its row and column (from 1) and its place in walk order (from 1), which
// is also the number of its answer record in the sheet's SheetAnswers.
struct Cell {
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::int32_t number = 0;
};

// The two constants of the answer sizing that differ between sheet layouts.
struct AnswerSizingRule {
  // Answer pictures are at most this many tenths of glyph_height high.
  std::int32_t height_tenths = 9;
  // When non-zero, answer pictures are also at most this many tenths of glyph_width wide.
  std::int32_t width_limit_tenths = 0;
};

// What one sheet layout supplies to the frame. The frame calls the hooks in the order of a run:
//   Prelude, (glyph tables, trace), Geometry, (the grid is read), then per sheet: BeginSheet,
//   HeaderTop, HeaderExtras, per cell ShiftCell, DrawProblem, CaptureAnswer; AfterWalk;
//   BeforeAnswerSizing, AfterPageFit, AfterAnswerSizing, FitAnswers, DrawAnswerGrid (which calls
//   DrawAnswer per record); with the red answer copy, the sheet once more from the layout it
//   started with: BeginSheet, the header, per cell ShiftCell, DrawProblem, DrawRedAnswer;
//   AfterWalk; finally EndRun.
// Everything a sheet layout needs between hooks lives in ctx.layout, as the rules of the sheets read
// values that earlier steps left there.
class WorksheetHooks {
 public:
  virtual ~WorksheetHooks() = default;

  // Before the glyph tables are loaded (the column sheet sets lines_per_problem here).
  virtual void Prelude(DrillContext&) {}
  // The geometry routine that sets the starting layout values of the run. It may exchange
  // ctx.request.rows and ctx.request.columns; the frame reads the grid after it.
  virtual void Geometry(DrillContext& ctx) = 0;

  // At the start of every sheet, its document begun, before the header.
  virtual void BeginSheet(DrillContext&) {}
  // The y of the header's top (the division sheets start lower) and what the header shows
  // after the name field (the division sheets' instruction sentence).
  virtual std::int32_t HeaderTop(const DrillContext& ctx) const { return ctx.layout.left_margin; }
  virtual void HeaderExtras(DrillContext&) {}

  // The order of the cell walk. A sheet layout that walks ColumnsOuter numbers its answer records
  // down the columns and has to place them itself: it overrides DrawAnswerGrid and
  // HasOwnAnswerGrid, which the frame checks as a run starts.
  virtual WalkOrder Walk() const { return WalkOrder::RowsOuter; }
  // Moves cell_x after the frame has set it from the column (cell_y is not set yet).
  virtual void ShiftCell(DrillContext&, const Cell&) {}
  // Draws `problem` in the cell at (cell_x, cell_y); the store cursor stands on it.
  virtual void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) = 0;
  // The answer record of a drawn problem, which the frame keeps as record cell.number. The
  // division sheets return AnswerAndRemainder(problem).
  virtual AnswerRecord CaptureAnswer(const Problem& problem) const { return AnswerOnly(problem); }
  // After the last cell of a sheet, before its answers.
  virtual void AfterWalk(DrillContext&) {}

  // The red answer copy: called right after DrawProblem drew `problem` again in its cell, with
  // the layout that drawing left, to write the problem's answer where a pupil writes it. The
  // frame sets the red ink before and black after.
  virtual void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell& cell) = 0;

  // The answer sizing: extra steps before its first step, after its page fit and after its
  // last step, and the constants of its glyph limit.
  virtual void BeforeAnswerSizing(DrillContext&) {}
  virtual AnswerSizingRule AnswerSizing() const { return {}; }
  virtual void AfterPageFit(DrillContext&) {}
  virtual void AfterAnswerSizing(DrillContext&) {}
  // After the sizing, with the records the section will show in `grid`: a sheet layout whose answers
  // could run into each other at the sizes left fits them to the answers themselves here.
  virtual void FitAnswers(DrillContext&, const SheetGrid&, const SheetAnswers&) {}

  // Places the sheet's answer records. The frame's grid (DrawFrameAnswerGrid) puts them rows
  // outer in the rows and columns of the problems; a sheet layout with a grid of its own (the problem
  // collections) overrides this and HasOwnAnswerGrid together.
  virtual void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers);
  virtual bool HasOwnAnswerGrid() const { return false; }
  // Draws one answer record from (pen_x, pen_y) in the sheet layout's answer format.
  virtual void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) = 0;

  // After the last sheet, also when no sheet was printed.
  virtual void EndRun(DrillContext&) {}
};

// A whole print run of `hooks` on ctx.canvas (which must be set), with trace events to
// ctx.trace when it is set: set-up, the requested number of sheets, end of run. Throws
// std::logic_error before anything is drawn when `hooks` walks ColumnsOuter without an answer
// grid of its own.
void RunWorksheet(DrillContext& ctx, WorksheetHooks& hooks);

// The pieces of a run, for sheet layouts that replace one of them and for tests.
// The name field: 名前 and a pair of parentheses up to the right margin. With the full header
// (request.header) the line also holds the date, room for the month, 月, room for the day and 日
// from the left margin, and at the right margin a box for the score followed by 点; the closing
// parenthesis then stands before the box. Everything stays within the band of the parentheses,
// so the problem area does not move.
void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks);

// Where the full header puts its parts on a line whose top is `top`: 月, 日 and 点 are drawn
// like 名前, in its band from a quarter of a header glyph below the top to a header glyph below
// it, one and a half header glyphs wide; the score box is four header glyphs wide and as high as
// the parentheses.
struct FullHeaderPlaces {
  Rect month, day, score;
  Rect score_box;
  std::int32_t closing_parenthesis_x = 0;
};
FullHeaderPlaces PlaceFullHeader(const LayoutState& g, std::int32_t top);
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
