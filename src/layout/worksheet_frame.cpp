#include "layout/worksheet_frame.h"

namespace dotdrill {
namespace {

// The geometry routines look at this many records from the front of the store; the trace shows
// them as the run starts.
constexpr std::int32_t kTracedRecords = 100;

void TraceRunStart(DrillContext& ctx) {
  if (!ctx.trace) return;
  ctx.trace->RunStarted(ctx.printer->PageWidth(), ctx.printer->PageHeight());
  for (std::int32_t i = 1; i <= kTracedRecords; ++i) ctx.trace->StoreRecord(i, ctx.store.mondai[i].Fields());
  ctx.trace->StoreCount(ctx.store.MondaiCount);
}

// The cursor advance: the next problem of the store, starting over on a fresh shuffle when the
// store is used up, also in the middle of a sheet.
const TMondai& TakeProblem(DrillContext& ctx) {
  ProblemStore& store = ctx.store;
  const bool shuffled = store.NextProblem();
  if (ctx.trace) {
    if (shuffled) ctx.trace->Shuffled();
    ctx.trace->ProblemTaken(store.MondaiIndex, store.Current().Fields());
  }
  return store.Current();
}

// Draws one problem per cell and records its answer; returns how many answers were recorded.
std::int32_t WalkCells(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  ProblemStore& store = ctx.store;
  const std::int32_t rows = ctx.request.SpinEdit1;
  const std::int32_t cols = ctx.request.SpinEdit2;
  const bool columns_outer = hooks.Walk() == WalkOrder::ColumnsOuter;
  const std::int32_t outer_count = columns_outer ? cols : rows;
  const std::int32_t inner_count = columns_outer ? rows : cols;

  std::int32_t n = 0;
  std::int32_t number = 0;
  for (std::int32_t outer = 1; outer <= outer_count; ++outer) {
    for (std::int32_t inner = 1; inner <= inner_count; ++inner) {
      Cell cell;
      cell.row = columns_outer ? inner : outer;
      cell.col = columns_outer ? outer : inner;
      cell.number = ++number;
      g.CellX = (cell.col - 1) * g.ColPitch + g.LeftMargin;
      hooks.ShiftCell(ctx, cell);
      g.CellY = (cell.row - 1) * g.RowPitch + g.TopMargin;
      const TMondai& problem = TakeProblem(ctx);
      hooks.DrawProblem(ctx, problem, cell);
      // SheetAnswers holds far more than the largest grid; a larger one is drawn without answers.
      if (cell.number <= ProblemStore::kSheetAnswerCapacity) {
        n = cell.number;
        store.SheetAnswers[n] = problem.Answer;
        hooks.Captured(ctx, problem, cell);
      }
    }
  }
  return n;
}

void PrintSheet(DrillContext& ctx, WorksheetHooks& hooks) {
  Printer& printer = *ctx.printer;
  const RequestState& r = ctx.request;

  printer.BeginDoc();
  DrawHeader(ctx, hooks);
  const std::int32_t count = WalkCells(ctx, hooks);
  hooks.AfterWalk(ctx);
  if (r.CheckBox13) {
    // The answers form a document of their own, right after the problems of the same sheet.
    printer.EndDoc();
    printer.BeginDoc();
  }
  if (r.CheckBox12 || r.CheckBox13) {
    SizeAnswers(ctx, hooks);
    hooks.DrawAnswerGrid(ctx, count);
  }
  printer.EndDoc();
}

}  // namespace

void DrawGlyph(DrillContext& ctx, const Rect& r, Picture picture, int times) {
  for (int i = 0; i < times; ++i) ctx.printer->StretchDraw(r, picture);
}

void WorksheetHooks::DrawAnswerGrid(DrillContext& ctx, std::int32_t count) { DrawFrameAnswerGrid(ctx, *this, count); }

void DrawHeader(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  GlyphTables& glyphs = ctx.glyphs;
  const std::int32_t hw = g.HeaderGlyphWidth;
  const std::int32_t hh = g.HeaderGlyphHeight;
  // Both parentheses have the same shape: a third of a header glyph wide, a third taller.
  auto parenthesis_at = [&](std::int32_t x) { return Rect{x, g.PenY, x + hw / 3, g.PenY + (hh * 4) / 3}; };

  g.PenX = g.PageWidth / 3;
  g.PenY = hooks.HeaderTop(ctx);
  glyphs.GlyphSlot = NameLabel;
  DrawGlyph3(ctx, Rect{g.PenX, g.PenY + hh / 4, g.PenX + hw * 3, g.PenY + hh}, glyphs.GlyphSlot);

  g.PenX = g.PenX + hw * 3 + hw / 4;
  glyphs.GlyphSlot = Picture::LParen;
  DrawGlyph3(ctx, parenthesis_at(g.PenX), glyphs.GlyphSlot);

  // GlyphWidth as it stands: the geometry's value on the first sheet, afterwards whatever the
  // previous sheet left, so the closing parenthesis may move from sheet to sheet.
  g.PenX = g.PageWidth - g.LeftMargin - g.GlyphWidth;
  glyphs.GlyphSlot = Picture::RParen;
  DrawGlyph3(ctx, parenthesis_at(g.PenX), glyphs.GlyphSlot);

  hooks.HeaderExtras(ctx);
}

void SizeAnswers(DrillContext& ctx, WorksheetHooks& hooks) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;
  hooks.BeforeAnswerSizing(ctx);
  const AnswerSizingRule rule = hooks.AnswerSizing();

  // Seven answer digits fit a cell's width.
  g.AnswerPitch = g.CellWidth / 7;
  g.SmallGlyphWidth = g.AnswerPitch;
  g.SmallGlyphHeight = HeightForWidth(g.AnswerPitch);

  // Answers are smaller than the problems' digits.
  const std::int32_t height_limit = (g.GlyphHeight * rule.height_tenths) / 10;
  if (height_limit < g.SmallGlyphHeight) {
    g.SmallGlyphHeight = height_limit;
    g.SmallGlyphWidth = WidthForHeight(g.SmallGlyphHeight);
  }
  if (rule.width_limit_tenths != 0 && (g.GlyphWidth * rule.width_limit_tenths) / 10 < g.SmallGlyphWidth)
    g.SmallGlyphWidth = (g.GlyphWidth * rule.width_limit_tenths) / 10;

  // Page fit: the answer block, one line per cell row plus two, has to fit between PrintHeight
  // and the foot of the page. When the answers go only to the separate sheet, PrintHeight is
  // the whole page and the fit would leave them no room at all; they have a page of their own
  // then, so the fit does not apply.
  const bool answers_only_separate = r.CheckBox13 && !r.CheckBox12;
  if (!answers_only_separate) {
    const std::int32_t page_height = ctx.printer->PageHeight();
    if (page_height < (g.RowCount + 2) * g.GlyphHeight + g.PrintHeight) {
      g.GlyphHeight = (page_height - g.PrintHeight) / (g.RowCount + 2);
      g.SmallGlyphHeight = (g.GlyphHeight * 8) / 10;
      g.SmallGlyphWidth = WidthForHeight(g.SmallGlyphHeight);
    }
  }
  hooks.AfterPageFit(ctx);

  // The gap between answer digits is at most half a digit; a digit is never wider than the pitch.
  if (g.SmallGlyphWidth / 2 + g.SmallGlyphWidth < g.AnswerPitch) g.AnswerPitch = g.SmallGlyphWidth / 2 + g.SmallGlyphWidth;
  if (g.SmallGlyphWidth > g.AnswerPitch) g.SmallGlyphWidth = g.AnswerPitch;
  hooks.AfterAnswerSizing(ctx);
}

void DrawFrameAnswerGrid(DrillContext& ctx, WorksheetHooks& hooks, std::int32_t count) {
  LayoutState& g = ctx.layout;
  const RequestState& r = ctx.request;
  const std::int32_t top = r.CheckBox13 ? g.TopMargin : g.PrintHeight;
  std::int32_t n = 0;
  for (std::int32_t j = 1; j <= r.SpinEdit1; ++j) {
    for (std::int32_t k = 1; k <= r.SpinEdit2; ++k) {
      ++n;
      if (n > count) return;
      // CellWidth, not ColPitch: the answer columns are packed closer than the cells.
      g.PenX = (k - 1) * g.CellWidth + g.LeftMargin;
      g.PenY = (j - 1) * g.GlyphHeight + top;
      hooks.DrawAnswer(ctx, n);
    }
  }
}

void RunWorksheet(DrillContext& ctx, WorksheetHooks& hooks) {
  hooks.Prelude(ctx);
  ctx.glyphs.Button1Click();
  TraceRunStart(ctx);
  hooks.Geometry(ctx);
  // Once per run, not per sheet: consecutive sheets continue through the store.
  ctx.store.MondaiIndex = 0;

  const std::int32_t sheets = ctx.request.SpinEdit4;
  for (std::int32_t s = 1; s <= sheets; ++s) PrintSheet(ctx, hooks);
  hooks.EndRun(ctx);
}

}  // namespace dotdrill
