#include "printers/divide_collection_sheet.h"

#include <algorithm>
#include <cstdint>

#include "layout/collection_geometry.h"
#include "printers/division_sheet_parts.h"

namespace dotdrill {
namespace {

// Answers per line and lines of the answer section when the answers carry remainders, by the
// problems per sheet: a quotient with its remainder needs more room than a line of the problem
// grid gives it. Other counts keep the problem grid's rows and columns.
struct RemainderAnswerGrid {
  std::int32_t problems_per_sheet;
  std::int32_t per_line;
  std::int32_t lines;
};
constexpr RemainderAnswerGrid kRemainderAnswerGrids[] = {{6, 3, 2}, {9, 3, 3}, {20, 5, 4}};

class DivideCollectionSheet final : public DivisionSheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { CollectionGeometry(ctx); }
  WalkOrder Walk() const override { return WalkOrder::ColumnsOuter; }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    LayoutState& g = ctx.layout;
    SizeGlyphs(g, problem.horiz_length);

    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height),
              ctx.glyphs.CircledNumber(cell.number), 4);
    g.pen_x += g.glyph_width + g.glyph_width / 3;

    const GlyphSize box{g.glyph_width, g.glyph_height};
    const std::int32_t point_width = g.glyph_width / 3;
    const std::int32_t pitch = g.digit_pitch;
    DrawCompactValue(ctx, problem.operand1, kTenThousandths, box, point_width, pitch);
    g.pen_x += g.digit_pitch / 2;
    DrawGlyph3(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height), ctx.glyphs.Glyph(problem.op_code));
    g.pen_x += g.digit_pitch + g.digit_pitch / 2;
    DrawCompactValue(ctx, problem.operand2, kHundredths, box, point_width, pitch);
  }

  bool HasOwnAnswerGrid() const override { return true; }

  // The answers in lines across the page, numbered as their problems: from three glyph heights
  // under the problems, two apart, or from the top margin of the separate answer sheet, one apart.
  void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    LayoutState& g = ctx.layout;
    std::int32_t per_line = grid.rows;
    std::int32_t lines = grid.columns;
    if (ctx.request.remainder_mode == 1) {
      for (const RemainderAnswerGrid& r : kRemainderAnswerGrids) {
        if (r.problems_per_sheet != ctx.request.problems_per_sheet) continue;
        per_line = r.per_line;
        lines = r.lines;
      }
    }

    const std::int32_t slot = g.page_width / (per_line + 1);
    FitAnswersToSlot(ctx, answers, slot);
    const std::int32_t h = g.small_glyph_height;
    // A line of the separate sheet is one glyph height, but never lower than a circled number, so
    // that the numbers of two lines do not run into each other.
    const std::int32_t circled_height = (h * 13) / 45 + (h * 121) / 90;
    const std::int32_t separate_step = std::max(g.glyph_height, circled_height + h / 4);
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= lines; ++i) {
      for (std::int32_t j = 1; j <= per_line; ++j) {
        if (++n > answers.Count()) return;
        g.pen_x = slot * (j - 1) + g.left_margin;
        g.pen_y = ctx.request.separate_answer_sheet ? (i - 1) * separate_step + g.top_margin
                                                    : (2 * i + 1) * g.glyph_height + g.print_height;
        // The circled number stands a little higher and larger than the answer's digits.
        DrawGlyph(ctx, Rect{g.pen_x, g.pen_y - (h * 13) / 45, g.pen_x + (h * 101) / 80, g.pen_y + (h * 121) / 90},
                  ctx.glyphs.CircledNumber(n), 4);
        g.pen_x += (h * 142) / 90;
        DrawAnswer(ctx, answers.At(n));
      }
    }
  }

  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    const LayoutState& g = ctx.layout;
    // The quotient from its first place, with no blank place before it.
    DrawCompactValue(ctx, record.answer, kHundredths, {g.small_glyph_width, g.small_glyph_height},
                     g.small_glyph_width / 3, g.answer_pitch);
    WriteRemainderTail(ctx, record.remainder);
  }

 private:
  // How far an answer reaches from its circled number to the end of its quotient or remainder.
  static std::int32_t AnswerWidth(const DrillContext& ctx, const AnswerRecord& record) {
    const LayoutState& g = ctx.layout;
    std::int32_t w = (g.small_glyph_height * 142) / 90 + DivisionValueAdvance(record.answer, kHundredths, g.answer_pitch);
    if (ctx.request.remainder_mode == 1)
      w += g.answer_pitch + DivisionValueAdvance(record.remainder, kTenThousandths, g.answer_pitch);
    return w;
  }

  // Answers stand `slot` apart across the line. A quotient with its remainder in the glyphs of a
  // sheet that has room to spare (the separate answer sheet, or a full line of five) can be wider
  // than that and would run into the next answer; then the answer glyphs and their pitch shrink
  // together until the widest answer of the sheet leaves a tenth of the slot free.
  static void FitAnswersToSlot(DrillContext& ctx, const SheetAnswers& answers, std::int32_t slot) {
    LayoutState& g = ctx.layout;
    const std::int32_t room = slot - slot / 10;
    for (;;) {
      std::int32_t widest = 0;
      for (std::int32_t k = 1; k <= answers.Count(); ++k) widest = std::max(widest, AnswerWidth(ctx, answers.At(k)));
      if (widest <= room || g.answer_pitch <= 1) return;
      // Scale by room / widest, and by at least one pixel of pitch, in 64 bits.
      auto scaled = [&](std::int32_t v) { return static_cast<std::int32_t>(std::int64_t(v) * room / widest); };
      g.answer_pitch = std::min(g.answer_pitch - 1, scaled(g.answer_pitch));
      g.small_glyph_height = std::min(g.small_glyph_height, scaled(g.small_glyph_height));
      g.small_glyph_width = std::min(g.small_glyph_width, scaled(g.small_glyph_width));
    }
  }

  // digit_pitch and the glyph of one problem line: the cell over the length class less three,
  // height and width each held to three quarters of the header's pictures, the pitch to one and
  // a half glyphs.
  static void SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    g.digit_pitch = g.cell_width / (horiz_length - 3);
    g.glyph_width = g.digit_pitch;
    g.glyph_height = HeightForWidth(g.glyph_width);
    if ((g.header_glyph_height * 3) / 4 < g.glyph_height) g.glyph_height = (g.header_glyph_height * 3) / 4;
    if ((g.header_glyph_width * 3) / 4 < g.glyph_width) g.glyph_width = (g.header_glyph_width * 3) / 4;
    if ((g.glyph_width * 3) / 2 < g.digit_pitch) g.digit_pitch = (g.glyph_width * 3) / 2;
    if (g.digit_pitch < g.glyph_width) g.glyph_width = g.digit_pitch;
  }
};

}  // namespace

void PrintDivideCollectionSheet(DrillContext& ctx) {
  DivideCollectionSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
