#include "layout/answer_section.h"

#include <algorithm>

namespace dotdrill {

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

}  // namespace dotdrill
