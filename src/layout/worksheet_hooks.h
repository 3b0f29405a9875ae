// The interface a sheet layout implements to run in the worksheet frame (WorksheetHooks), with
// the grid, the cell and the answer-sizing constants the frame hands to it. The frame owns the
// order of the steps and the sheet's answers, the hooks own the drawing.
//
// All positions are device pixels on the current document's page, origin at the top
// left of the printable area, y growing downwards; integer arithmetic truncates toward zero.
#pragma once

#include <cstdint>

#include "context/drill_context.h"
#include "layout/sheet_answers.h"
#include "store/problem.h"

namespace dotdrill {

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

// How far the red copy moves a problem right and down in its cell.
struct CellLead {
  std::int32_t right = 0;
  std::int32_t down = 0;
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
//   started with: BeginSheet, the header, per cell ShiftCell, RedCopyLead, DrawProblem,
//   DrawRedAnswer; AfterWalk; finally EndRun.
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
  // Where the red copy's answers of two cells side by side would read as one value, the frame
  // lays the copy out again after this narrows its problems by a step (a column sheet: the cell
  // width its digits and their pitch are sized from); false where the layout has no such step.
  virtual bool NarrowRedCopy(LayoutState&) const { return false; }
  // How far the red copy moves `problem` in its cell, once cell_x and cell_y are set and before
  // DrawProblem, to leave room for the working written around it (the carries above a column
  // sum, the partial products left of a product); none keeps it in place.
  virtual CellLead RedCopyLead(const DrillContext&, const Problem&, const Cell&) const { return {}; }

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

}  // namespace dotdrill
