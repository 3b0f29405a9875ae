#include "layout/worksheet_frame.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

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

// The red answer copy of the sheet just printed: a document of its own with the same header and
// the same problems drawn from the layout the sheet started with, each answer written in red
// where it belongs, and no answer section. The layout the sheet left is restored afterwards, so
// the next sheet comes out as it would without the copy.
void PrintRedCopy(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const LayoutState& sheet_start,
                  const std::vector<Problem>& drawn) {
  Canvas& canvas = *ctx.canvas;
  const LayoutState sheet_end = ctx.layout;
  const Picture slot = ctx.glyphs.header_picture;
  ctx.layout = sheet_start;

  canvas.BeginDoc();
  hooks.BeginSheet(ctx);
  DrawHeader(ctx, hooks);
  std::size_t next = 0;
  ForEachCell(ctx, hooks, grid, [&](const Cell& cell) {
    if (next >= drawn.size()) return;
    const Problem& problem = drawn[next++];
    hooks.DrawProblem(ctx, problem, cell);
    canvas.SetColor(kRedInk.red, kRedInk.green, kRedInk.blue);
    hooks.DrawRedAnswer(ctx, problem, cell);
    canvas.SetColor(0, 0, 0);
  });
  hooks.AfterWalk(ctx);
  canvas.EndDoc();

  ctx.layout = sheet_end;
  ctx.glyphs.header_picture = slot;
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

void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times) {
  for (int i = 0; i < times; ++i) ctx.canvas->StretchDraw(r, picture);
}

void WorksheetHooks::DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) {
  if (HasOwnAnswerGrid())
    throw std::logic_error("worksheet frame: a sheet layout with HasOwnAnswerGrid must override DrawAnswerGrid");
  DrawFrameAnswerGrid(ctx, *this, grid, answers);
}

FullHeaderPlaces PlaceFullHeader(const LayoutState& g, std::int32_t top) {
  const std::int32_t hw = g.header_glyph_width;
  const std::int32_t hh = g.header_glyph_height;
  const std::int32_t word_width = (hw * 3) / 2;
  auto word_at = [&](std::int32_t x) { return Rect{x, top + hh / 4, x + word_width, top + hh}; };
  FullHeaderPlaces p;
  // From the left margin: room for the month, 月, room for the day, 日.
  p.month = word_at(g.left_margin + hw * 2);
  p.day = word_at(p.month.right + hw * 2);
  // From the right margin: 点, and before it the box the score is written in.
  p.score = word_at(g.page_width - g.left_margin - word_width);
  p.score_box = Rect{p.score.left - hw / 4 - hw * 4, top, p.score.left - hw / 4, top + (hh * 4) / 3};
  p.closing_parenthesis_x = p.score_box.left - hw / 2 - hw / 3;
  return p;
}

void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  GlyphTables& glyphs = ctx.glyphs;
  const std::int32_t hw = g.header_glyph_width;
  const std::int32_t hh = g.header_glyph_height;
  // Both parentheses have the same shape: a third of a header glyph wide, a third taller.
  auto parenthesis_at = [&](std::int32_t x) { return Rect{x, g.pen_y, x + hw / 3, g.pen_y + (hh * 4) / 3}; };
  const bool full = ctx.request.header == HeaderKind::Full;

  g.pen_x = g.page_width / 3;
  g.pen_y = hooks.HeaderTop(ctx);
  const FullHeaderPlaces places = PlaceFullHeader(g, g.pen_y);
  if (full) {
    glyphs.header_picture = Picture::Month;
    DrawGlyph3(ctx, places.month, glyphs.header_picture);
    glyphs.header_picture = Picture::Day;
    DrawGlyph3(ctx, places.day, glyphs.header_picture);
  }
  glyphs.header_picture = kNameLabel;
  DrawGlyph3(ctx, Rect{g.pen_x, g.pen_y + hh / 4, g.pen_x + hw * 3, g.pen_y + hh}, glyphs.header_picture);

  g.pen_x = g.pen_x + hw * 3 + hw / 4;
  glyphs.header_picture = Picture::LParen;
  DrawGlyph3(ctx, parenthesis_at(g.pen_x), glyphs.header_picture);

  // glyph_width as it stands: the geometry's value on the first sheet, afterwards whatever the
  // previous sheet left, so the closing parenthesis may move from sheet to sheet.
  g.pen_x = g.page_width - g.left_margin - g.glyph_width;
  // With the score box the parenthesis closes before the box, at the same place on every sheet.
  if (full) g.pen_x = places.closing_parenthesis_x;
  glyphs.header_picture = Picture::RParen;
  DrawGlyph3(ctx, parenthesis_at(g.pen_x), glyphs.header_picture);

  if (full) {
    const Rect& box = places.score_box;
    Canvas& canvas = *ctx.canvas;
    canvas.SetPenWidth(hh / 27 + 1);
    canvas.MoveTo(box.left, box.top);
    canvas.LineTo(box.right, box.top);
    canvas.LineTo(box.right, box.bottom);
    canvas.LineTo(box.left, box.bottom);
    canvas.LineTo(box.left, box.top);
    glyphs.header_picture = Picture::Score;
    DrawGlyph3(ctx, places.score, glyphs.header_picture);
  }

  hooks.HeaderExtras(ctx);
}

void SizeAnswers(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;
  hooks.BeforeAnswerSizing(ctx);
  const AnswerSizingRule rule = hooks.AnswerSizing();

  // Seven answer digits fit a cell's width.
  g.answer_pitch = g.cell_width / 7;
  g.small_glyph_width = g.answer_pitch;
  g.small_glyph_height = HeightForWidth(g.answer_pitch);

  // Answers are smaller than the problems' digits.
  const std::int32_t height_limit = (g.glyph_height * rule.height_tenths) / 10;
  if (height_limit < g.small_glyph_height) {
    g.small_glyph_height = height_limit;
    g.small_glyph_width = WidthForHeight(g.small_glyph_height);
  }
  if (rule.width_limit_tenths != 0 && (g.glyph_width * rule.width_limit_tenths) / 10 < g.small_glyph_width)
    g.small_glyph_width = (g.glyph_width * rule.width_limit_tenths) / 10;

  // Page fit: the answer block, one line per cell row plus two, has to fit between print_height
  // and the foot of the page. When the answers go only to the separate sheet, print_height is
  // the whole page and the fit would leave them no room at all; they have a page of their own
  // then, so the fit does not apply.
  const bool answers_only_separate = r.separate_answer_sheet && !r.answers_on_sheet;
  if (!answers_only_separate) {
    const std::int32_t page_height = ctx.canvas->PageHeight();
    if (page_height < (g.row_count + 2) * g.glyph_height + g.print_height) {
      g.glyph_height = (page_height - g.print_height) / (g.row_count + 2);
      g.small_glyph_height = (g.glyph_height * 8) / 10;
      g.small_glyph_width = WidthForHeight(g.small_glyph_height);
    }
  }
  hooks.AfterPageFit(ctx);

  // The gap between answer digits is at most half a digit; a digit is never wider than the pitch.
  if (g.small_glyph_width / 2 + g.small_glyph_width < g.answer_pitch) g.answer_pitch = g.small_glyph_width / 2 + g.small_glyph_width;
  if (g.small_glyph_width > g.answer_pitch) g.small_glyph_width = g.answer_pitch;
  hooks.AfterAnswerSizing(ctx);
}

PenPosition FrameAnswerPosition(const DrillContext& ctx, const SheetGrid& grid, std::int32_t n) {
  const LayoutState& g = ctx.layout;
  const std::int32_t top = ctx.request.separate_answer_sheet ? g.top_margin : g.print_height;
  const std::int32_t j = (n - 1) / grid.columns + 1;
  const std::int32_t k = (n - 1) % grid.columns + 1;
  // cell_width, not col_pitch: the answer columns are packed closer than the cells.
  return {(k - 1) * g.cell_width + g.left_margin, (j - 1) * g.glyph_height + top};
}

void DrawFrameAnswerGrid(DrillContext& ctx, WorksheetHooks& hooks, const SheetGrid& grid, const SheetAnswers& answers) {
  LayoutState& g = ctx.layout;
  if (grid.rows < 1 || grid.columns < 1) return;
  const std::int32_t last = std::min(answers.Count(), grid.rows * grid.columns);
  for (std::int32_t n = 1; n <= last; ++n) {
    const PenPosition at = FrameAnswerPosition(ctx, grid, n);
    g.pen_x = at.x;
    g.pen_y = at.y;
    hooks.DrawAnswer(ctx, answers.At(n));
  }
}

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
