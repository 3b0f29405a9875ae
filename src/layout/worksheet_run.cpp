#include "layout/worksheet_run.h"

#include <stdexcept>
#include <vector>

#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "layout/sheet_header.h"
#include "platform/sheet_check.h"
#include "platform/sheet_recorder.h"

namespace dotdrill {
namespace {

// The geometry routines look at this many records from the front of the store; the trace shows
// them as the run starts.
constexpr std::int32_t kTracedRecords = 100;

void TraceRunStart(DrillContext& ctx) {
  if (!ctx.trace) return;
  ctx.trace->RunStarted(ctx.canvas->PageWidth(), ctx.canvas->PageHeight());
  for (std::int32_t i = 1; i <= kTracedRecords; ++i) ctx.trace->StoreRecord(i, ctx.store.problems[i].Fields());
  ctx.trace->StoreCount(ctx.store.count);
}

// The cursor advance: the next problem of the store, starting over on a fresh shuffle when the
// store is used up, also in the middle of a sheet.
const Problem& TakeProblem(DrillContext& ctx) {
  ProblemStore& store = ctx.store;
  const bool shuffled = store.NextProblem();
  if (ctx.trace) {
    if (shuffled) ctx.trace->Shuffled();
    ctx.trace->ProblemTaken(store.cursor, store.Current().Fields());
  }
  return store.Current();
}

// The sheet layout's grid as the geometry left it; read once per run.
SheetGrid GridAfterGeometry(const DrillContext& ctx) { return {ctx.request.rows, ctx.request.columns}; }

// Visits every cell of the grid in walk order, its cell_x and cell_y set, and calls
// visit(cell) there.
template <class Visit>
void ForEachCell(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, Visit visit) {
  LayoutState& g = ctx.layout;
  const bool columns_outer = hooks.Walk() == WalkOrder::ColumnsOuter;
  const std::int32_t outer_count = columns_outer ? grid.columns : grid.rows;
  const std::int32_t inner_count = columns_outer ? grid.rows : grid.columns;

  std::int32_t number = 0;
  for (std::int32_t outer = 1; outer <= outer_count; ++outer) {
    for (std::int32_t inner = 1; inner <= inner_count; ++inner) {
      Cell cell;
      cell.row = columns_outer ? inner : outer;
      cell.col = columns_outer ? outer : inner;
      cell.number = ++number;
      g.cell_x = (cell.col - 1) * g.col_pitch + g.left_margin;
      hooks.ShiftCell(ctx, cell);
      g.cell_y = (cell.row - 1) * g.row_pitch + g.top_margin;
      visit(cell);
    }
  }
}

// Draws one problem per cell and records its answer, and keeps the problems for the red copy
// when it is asked for.
void WalkCells(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, SheetAnswers& answers,
               std::vector<Problem>& drawn) {
  drawn.clear();
  ForEachCell(ctx, hooks, grid, [&](const Cell& cell) {
    const Problem& problem = TakeProblem(ctx);
    hooks.DrawProblem(ctx, problem, cell);
    // The records hold far more than the largest grid; a larger one is drawn without answers.
    if (!answers.Full()) answers.Append(hooks.CaptureAnswer(problem));
    if (ctx.request.red_answers) drawn.push_back(problem);
  });
}

// The most times a red copy is narrowed before it is drawn as it is (the check then says why).
constexpr int kMostRedCopyNarrowings = 40;

// Draws the red copy's document onto ctx.canvas from the current layout.
void DrawRedCopy(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const std::vector<Problem>& drawn);

// The layout the red copy is drawn from: the one the sheet started with, narrowed by the layout's
// steps while two answers side by side would read as one value. Each try is laid out into a
// recording of its own that only this looks at, so the device and the trace see the copy once.
LayoutState RedCopyLayout(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid,
                          const LayoutState& sheet_start, const std::vector<Problem>& drawn) {
  // A layout without a narrower step has nothing to try.
  LayoutState probe = sheet_start;
  if (!hooks.NarrowRedCopy(probe)) return sheet_start;

  Canvas* const device = ctx.canvas;
  ValueMarks* const marks = ctx.values;
  const Picture slot = ctx.glyphs.header_picture;
  LayoutState start = sheet_start;
  for (int narrowed = 0; narrowed < kMostRedCopyNarrowings; ++narrowed) {
    SheetRecorder trial(device->PageWidth(), device->PageHeight());
    ctx.canvas = &trial;
    ctx.values = &trial;
    ctx.layout = start;
    try {
      DrawRedCopy(ctx, hooks, grid, drawn);
    } catch (...) {
      ctx.canvas = device;
      ctx.values = marks;
      throw;
    }
    ctx.canvas = device;
    ctx.values = marks;
    ctx.glyphs.header_picture = slot;
    std::vector<SheetFault> faults;
    FindValuesRunTogether(trial.Pictures(0), trial.Values(0), 0, faults, 1);
    LayoutState narrower = start;
    if (faults.empty() || !hooks.NarrowRedCopy(narrower)) break;
    start = narrower;
  }
  return start;
}

// The red answer copy of the sheet just printed: a document of its own with the same header and
// the same problems drawn from the layout the sheet started with (narrowed where its answers
// would run together, RedCopyLayout), each answer written in red where it belongs, and no answer
// section. The layout the sheet left is restored afterwards, so the next sheet comes out as it
// would without the copy.
void PrintRedCopy(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const LayoutState& sheet_start,
                  const std::vector<Problem>& drawn) {
  const LayoutState sheet_end = ctx.layout;
  const Picture slot = ctx.glyphs.header_picture;
  ctx.layout = RedCopyLayout(ctx, hooks, grid, sheet_start, drawn);
  DrawRedCopy(ctx, hooks, grid, drawn);
  ctx.layout = sheet_end;
  ctx.glyphs.header_picture = slot;
}

void DrawRedCopy(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const std::vector<Problem>& drawn) {
  Canvas& canvas = *ctx.canvas;
  canvas.BeginDoc();
  hooks.BeginSheet(ctx);
  DrawHeader(ctx, hooks);
  std::size_t next = 0;
  ForEachCell(ctx, hooks, grid, [&](const Cell& cell) {
    if (next >= drawn.size()) return;
    const Problem& problem = drawn[next++];
    const CellLead lead = hooks.RedCopyLead(ctx, problem, cell);
    ctx.layout.cell_x += lead.right;
    ctx.layout.cell_y += lead.down;
    hooks.DrawProblem(ctx, problem, cell);
    canvas.SetColor(kRedInk.red, kRedInk.green, kRedInk.blue);
    hooks.DrawRedAnswer(ctx, problem, cell);
    canvas.SetColor(0, 0, 0);
  });
  hooks.AfterWalk(ctx);
  canvas.EndDoc();
}

void PrintSheet(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, SheetAnswers& answers,
                std::vector<Problem>& drawn) {
  Canvas& canvas = *ctx.canvas;
  const RequestState& r = ctx.request;
  const LayoutState sheet_start = ctx.layout;

  answers.Clear();
  canvas.BeginDoc();
  hooks.BeginSheet(ctx);
  DrawHeader(ctx, hooks);
  WalkCells(ctx, hooks, grid, answers, drawn);
  hooks.AfterWalk(ctx);
  if (r.separate_answer_sheet) {
    // The answers form a document of their own, right after the problems of the same sheet.
    canvas.EndDoc();
    canvas.BeginDoc();
  }
  if (r.answers_on_sheet || r.separate_answer_sheet) {
    SizeAnswers(ctx, hooks);
    hooks.FitAnswers(ctx, grid, answers);
    hooks.DrawAnswerGrid(ctx, grid, answers);
  }
  canvas.EndDoc();
  if (r.red_answers) PrintRedCopy(ctx, hooks, grid, sheet_start, drawn);
}

// The frame's answer grid is rows outer; records numbered down the columns would land in the
// wrong places, so a sheet layout that walks that way has to bring its own grid.
void CheckAnswerGrid(const WorksheetHooks& hooks) {
  if (hooks.Walk() == WalkOrder::ColumnsOuter && !hooks.HasOwnAnswerGrid())
    throw std::logic_error(
        "worksheet frame: a sheet layout that walks the columns outer must override DrawAnswerGrid and HasOwnAnswerGrid");
}

}  // namespace

void RunWorksheet(DrillContext& ctx, WorksheetHooks& hooks) {
  CheckAnswerGrid(hooks);
  hooks.Prelude(ctx);
  ctx.glyphs.Load();
  TraceRunStart(ctx);
  hooks.Geometry(ctx);
  const SheetGrid grid = GridAfterGeometry(ctx);
  // Once per run, not per sheet: consecutive sheets continue through the store.
  ctx.store.cursor = 0;

  SheetAnswers answers;
  std::vector<Problem> drawn;
  const std::int32_t sheets = ctx.request.sheets;
  for (std::int32_t s = 1; s <= sheets; ++s) PrintSheet(ctx, hooks, grid, answers, drawn);
  hooks.EndRun(ctx);
}

}  // namespace dotdrill
