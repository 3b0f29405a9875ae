#include "sheets/divide_collection_sheet.h"

#include <algorithm>
#include <cstdint>

#include "layout/collection_geometry.h"
#include "layout/glyph_drawing.h"
#include "layout/worksheet_run.h"
#include "platform/picture_overlap.h"
#include "sheets/answer_number.h"
#include "sheets/division_sheet_parts.h"
#include "sheets/red_answers.h"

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
  void BeginSheet(DrillContext&) override { lines_pulled_apart_ = false; }
  WalkOrder Walk() const override { return WalkOrder::ColumnsOuter; }

  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    LayoutState& g = ctx.layout;
    if (SizeGlyphs(g, problem.horiz_length)) lines_pulled_apart_ = true;

    g.pen_x = g.cell_x;
    g.pen_y = g.cell_y;
    {
      const ValueScope mark(ctx);
      DrawGlyph(ctx, PictureRect(g.pen_x, g.pen_y, g.glyph_width, g.glyph_height),
                ctx.glyphs.CircledNumber(cell.number), kCircledStrokes);
    }
    g.pen_x += g.glyph_width + g.glyph_width / 3;

    DrawDivisionLine(ctx, problem, GlyphSize{g.glyph_width, g.glyph_height}, 3);
  }

  bool HasOwnAnswerGrid() const override { return true; }

  // "= quotient" after the problem's line, in its glyphs, and あまり with the remainder after it
  // when the category asks for one.
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell&) override {
    const LayoutState& g = ctx.layout;
    const GlyphSize line{g.glyph_width, g.glyph_height};
    const std::optional<std::int32_t> remainder =
        ctx.request.remainder_mode == RemainderMode::Shown ? std::optional<std::int32_t>(problem.extra) : std::nullopt;
    const auto next = NextColumnNumber(ctx, PictureRect(g.cell_x + g.col_pitch, g.cell_y, g.glyph_width, g.glyph_height),
                                       CircledPicture(1));
    WriteLineAnswer(ctx, g.pen_x, g.cell_y, line, g.digit_pitch, problem.answer, kHundredths, remainder,
                    CollectionRightLimit(ctx, line, g.digit_pitch), std::nullopt, next ? &*next : nullptr);
  }

  // The answer sizing starts from the glyph of the sheet's last line.
  void BeforeAnswerSizing(DrillContext& ctx) override { line_glyph_height_ = ctx.layout.glyph_height; }

  // The page fit sizes the answers for a line per problem row under print_height, which leaves
  // the few answer lines of this sheet far smaller than the room below the problems allows. On
  // a sheet whose problem lines had to be pulled apart (see SizeGlyphs), where that room is
  // small, the answers on the problem page are sized for their own block instead: the largest
  // glyph height, at most the problems' glyph, for which the answer lines (three glyph heights
  // under print_height, two apart, each with its circled number) and a glyph height of white
  // under them fit on the page, with answer pictures nine tenths of it high, at most as large as
  // the sizing allowed. Every other sheet keeps the page fit.
  void AfterPageFit(DrillContext& ctx) override {
    const RequestState& r = ctx.request;
    if (!lines_pulled_apart_ || !r.answers_on_sheet || r.separate_answer_sheet) return;
    LayoutState& g = ctx.layout;
    std::int32_t most_width = g.answer_pitch;
    std::int32_t most_height = HeightForWidth(g.answer_pitch);
    if ((line_glyph_height_ * 9) / 10 < most_height) {
      most_height = (line_glyph_height_ * 9) / 10;
      most_width = WidthForHeight(most_height);
    }
    const std::int32_t room = ctx.canvas->PageHeight() - g.print_height;
    const std::int32_t lines = Layout(ctx, SheetGrid{r.rows, r.columns}).lines;
    std::int32_t u = line_glyph_height_;
    auto small_height = [&](std::int32_t unit) { return std::min(most_height, (unit * 9) / 10); };
    auto block = [&](std::int32_t unit) {
      return (2 * lines + 1) * unit + AnswerNumberRect(0, 0, small_height(unit)).bottom + unit;
    };
    while (u > 1 && block(u) > room) --u;
    g.glyph_height = u;
    g.small_glyph_height = small_height(u);
    g.small_glyph_width = g.small_glyph_height == most_height ? most_width : WidthForHeight(g.small_glyph_height);
  }

  // The answers in lines across the page, numbered as their problems: from three glyph heights
  // under the problems, two apart, or from the top margin of the separate answer sheet, one apart.
  void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& answers) override {
    LayoutState& g = ctx.layout;
    const AnswerLayout layout = Layout(ctx, grid);
    const std::int32_t per_line = layout.per_line;
    const std::int32_t lines = layout.lines;

    std::int32_t slot = g.page_width / (per_line + 1);
    FitAnswersToSlot(ctx, answers, slot);
    // Where an answer and the next one's number would read as one, the answers stand further
    // apart, as far as the line has room; beyond that the answers narrow a pitch at a time.
    for (;;) {
      const std::int32_t shortfall = SlotShortfall(ctx, answers, per_line, slot);
      if (shortfall == 0) break;
      std::int32_t widest = 0;
      for (std::int32_t k = 1; k <= answers.Count(); ++k) widest = std::max(widest, AnswerWidth(ctx, answers.At(k)));
      if (std::int64_t(slot + shortfall) * (per_line - 1) + widest + g.left_margin <= g.page_width) {
        slot += shortfall;
        break;
      }
      if (g.answer_pitch <= 1) break;
      const std::int32_t pitch = g.answer_pitch;
      auto scaled = [&](std::int32_t v) { return static_cast<std::int32_t>(std::int64_t(v) * (pitch - 1) / pitch); };
      g.answer_pitch = pitch - 1;
      g.small_glyph_height = std::min(g.small_glyph_height, scaled(g.small_glyph_height));
      g.small_glyph_width = std::min(g.small_glyph_width, scaled(g.small_glyph_width));
    }
    // A line of the separate sheet is one glyph height, but never lower than a circled number, so
    // that the numbers of two lines do not run into each other.
    const std::int32_t separate_step = std::max(g.glyph_height, AnswerNumberLineStep(g.small_glyph_height));
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= lines; ++i) {
      for (std::int32_t j = 1; j <= per_line; ++j) {
        if (++n > answers.Count()) return;
        g.pen_x = slot * (j - 1) + g.left_margin;
        g.pen_y = ctx.request.separate_answer_sheet ? (i - 1) * separate_step + g.top_margin
                                                    : (2 * i + 1) * g.glyph_height + g.print_height;
        DrawAnswerNumber(ctx, n);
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
  // Answers per line and lines of the answer section.
  struct AnswerLayout {
    std::int32_t per_line = 0;
    std::int32_t lines = 0;
  };
  static AnswerLayout Layout(const DrillContext& ctx, const SheetGrid& grid) {
    AnswerLayout layout{grid.rows, grid.columns};
    if (ctx.request.remainder_mode == RemainderMode::Shown) {
      for (const RemainderAnswerGrid& r : kRemainderAnswerGrids) {
        if (r.problems_per_sheet != ctx.request.problems_per_sheet) continue;
        layout = {r.per_line, r.lines};
      }
    }
    return layout;
  }

  // How far an answer reaches from its circled number to the end of its quotient or remainder.
  static std::int32_t AnswerWidth(const DrillContext& ctx, const AnswerRecord& record) {
    const LayoutState& g = ctx.layout;
    std::int32_t w = AnswerNumberAdvance(g.small_glyph_height) + DivisionValueAdvance(record.answer, kHundredths, g.answer_pitch);
    if (ctx.request.remainder_mode == RemainderMode::Shown)
      w += g.answer_pitch + DivisionValueAdvance(record.remainder, kTenThousandths, g.answer_pitch);
    return w;
  }

  // How much further apart than `slot` the answers of a line must stand so that each answer's
  // last value (its quotient or remainder) and the next answer's circled number read as two.
  static std::int32_t SlotShortfall(const DrillContext& ctx, const SheetAnswers& answers, std::int32_t per_line,
                                    std::int32_t slot) {
    const LayoutState& g = ctx.layout;
    const GlyphSize size{g.small_glyph_width, g.small_glyph_height};
    const bool with_remainder = ctx.request.remainder_mode == RemainderMode::Shown;
    std::int64_t shortfall = 0;
    for (std::int32_t n = 1; n < answers.Count(); ++n) {
      if (n % per_line == 0) continue;  // the last of its line
      const AnswerRecord& record = answers.At(n);
      std::int32_t x = AnswerNumberAdvance(g.small_glyph_height);
      PlacedValue last = PlaceCompactValue(record.answer, kHundredths, size, g.small_glyph_width / 3, g.answer_pitch, x, 0);
      if (with_remainder)
        last = PlaceCompactValue(record.remainder, kTenThousandths, size, g.small_glyph_width / 3, g.answer_pitch,
                                 last.end_x + g.answer_pitch, 0);
      ValueInk number;
      AddGlyphInk(number, AnswerNumberRect(slot, 0, g.small_glyph_height), ctx.glyphs.CircledNumber(n + 1));
      shortfall = std::max(shortfall, ApartShortfall(InkOf(ctx, last), number));
    }
    return static_cast<std::int32_t>(shortfall);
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
  // a half glyphs. The lines stand row_pitch apart, which on a landscape page with answers is
  // less than such a glyph is high; where a line's pictures would cover ink of the digits of the
  // line above, the glyph takes row_pitch as its height and at most the width of that height, so
  // that the lines no longer overlap. Returns true when it did.
  static bool SizeGlyphs(LayoutState& g, std::int32_t horiz_length) {
    g.digit_pitch = g.cell_width / (horiz_length - 3);
    g.glyph_width = g.digit_pitch;
    g.glyph_height = HeightForWidth(g.glyph_width);
    if ((g.header_glyph_height * 3) / 4 < g.glyph_height) g.glyph_height = (g.header_glyph_height * 3) / 4;
    if ((g.header_glyph_width * 3) / 4 < g.glyph_width) g.glyph_width = (g.header_glyph_width * 3) / 4;
    bool pull_apart = false;
    for (int d = 0; d <= 9; ++d)
      pull_apart = pull_apart || CoversInk(PictureRect(0, g.row_pitch, g.glyph_width, g.glyph_height),
                                           PictureRect(0, 0, g.glyph_width, g.glyph_height), DigitPicture(d));
    if (pull_apart) {
      g.glyph_height = g.row_pitch;
      g.glyph_width = std::min(g.glyph_width, WidthForHeight(g.glyph_height));
    }
    if ((g.glyph_width * 3) / 2 < g.digit_pitch) g.digit_pitch = (g.glyph_width * 3) / 2;
    if (g.digit_pitch < g.glyph_width) g.glyph_width = g.digit_pitch;
    return pull_apart;
  }

  bool lines_pulled_apart_ = false;       // some problem line of this sheet was pulled apart
  std::int32_t line_glyph_height_ = 0;    // the glyph height of the sheet's last problem line
};

}  // namespace

void PrintDivideCollectionSheet(DrillContext& ctx) {
  DivideCollectionSheet sheet;
  RunWorksheet(ctx, sheet);
}

}  // namespace dotdrill
