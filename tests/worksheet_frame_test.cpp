// The worksheet frame, run with a probe printer that draws one digit per cell and logs the hooks
// the frame calls, so that the frame's own steps show in the trace.
#include "layout/worksheet_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bound_check.h"
#include "layout/addsub_geometry.h"
#include "layout/answer_section.h"
#include "layout/glyph_drawing.h"
#include "layout/worksheet_hooks.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::Documents;
using test::HeaderLines;
using test::Pictures;
using test::ProblemsTaken;
using test::SheetRun;

struct AnswerPlace {
  std::int32_t n, x, y, answer, remainder;
};

class ProbeSheet final : public WorksheetHooks {
 public:
  void Prelude(DrillContext& ctx) override {
    log.push_back("prelude");
    tables_loaded_in_prelude = ctx.glyphs.Glyph(0) != Picture::None;
  }
  void Geometry(DrillContext& ctx) override {
    log.push_back("geometry");
    AddSubGeometry(ctx);
    // As the multiplication and division geometry does on a landscape page.
    if (exchange_grid) std::swap(ctx.request.rows, ctx.request.columns);
  }
  void BeginSheet(DrillContext& ctx) override {
    log.push_back("begin-sheet");
    ctx.layout.glyph_width = glyph_width_at_sheet_start > 0 ? glyph_width_at_sheet_start : ctx.layout.glyph_width;
  }
  std::int32_t HeaderTop(const DrillContext& ctx) const override { return ctx.layout.left_margin + header_drop; }
  void HeaderExtras(DrillContext&) override { log.push_back("header"); }
  WalkOrder Walk() const override { return walk; }
  void ShiftCell(DrillContext& ctx, const Cell&) override {
    log.push_back("shift");
    ctx.layout.cell_x += cell_shift;
  }
  void DrawProblem(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    log.push_back("draw");
    cells.push_back(cell);
    cell_origins.emplace_back(ctx.layout.cell_x, ctx.layout.cell_y);
    DrawGlyph3(ctx, PictureRect(ctx.layout.cell_x, ctx.layout.cell_y, 10, 10), ctx.glyphs.Glyph(problem.operand1 % 10));
    if (glyph_width_left > 0) ctx.layout.glyph_width = glyph_width_left;
  }
  AnswerRecord CaptureAnswer(const Problem& problem) const override {
    log.push_back("capture");
    return keep_remainders ? AnswerAndRemainder(problem) : AnswerOnly(problem);
  }
  void AfterWalk(DrillContext&) override { log.push_back("after-walk"); }
  void DrawRedAnswer(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    log.push_back("red");
    red_cells.push_back(cell);
    DrawGlyph3(ctx, PictureRect(ctx.layout.cell_x, ctx.layout.cell_y + 20, 10, 10), ctx.glyphs.Glyph(problem.answer % 10));
  }
  void BeforeAnswerSizing(DrillContext&) override { log.push_back("before-sizing"); }
  AnswerSizingRule AnswerSizing() const override { return rule; }
  void AfterPageFit(DrillContext&) override { log.push_back("after-fit"); }
  void AfterAnswerSizing(DrillContext&) override { log.push_back("after-sizing"); }
  void FitAnswers(DrillContext&, const SheetGrid& grid, const SheetAnswers& records) override {
    log.push_back("fit-answers");
    fitted_grid = grid;
    for (std::int32_t n = 1; n <= records.Count(); ++n) fitted_answers.push_back(records.At(n).answer);
  }
  void DrawAnswerGrid(DrillContext& ctx, const SheetGrid& grid, const SheetAnswers& records) override {
    if (!own_grid) return WorksheetHooks::DrawAnswerGrid(ctx, grid, records);
    log.push_back("own-grid");
    for (std::int32_t n = 1; n <= records.Count(); ++n) own_grid_answers.push_back(records.At(n).answer);
  }
  bool HasOwnAnswerGrid() const override { return own_grid; }
  void DrawAnswer(DrillContext& ctx, const AnswerRecord& record) override {
    log.push_back("answer");
    const auto n = static_cast<std::int32_t>(answers.size()) + 1;
    answers.push_back({n, ctx.layout.pen_x, ctx.layout.pen_y, record.answer, record.remainder});
  }
  void EndRun(DrillContext&) override { log.push_back("end-run"); }

  // Settings.
  WalkOrder walk = WalkOrder::RowsOuter;
  std::int32_t header_drop = 0;
  std::int32_t cell_shift = 0;
  std::int32_t glyph_width_left = 0;
  std::int32_t glyph_width_at_sheet_start = 0;
  bool exchange_grid = false;
  bool keep_remainders = false;
  bool own_grid = false;
  AnswerSizingRule rule;

  // What the frame did.
  std::vector<Cell> cells;
  std::vector<Cell> red_cells;
  std::vector<std::pair<std::int32_t, std::int32_t>> cell_origins;
  std::vector<AnswerPlace> answers;
  std::vector<std::int32_t> own_grid_answers;
  SheetGrid fitted_grid;
  std::vector<std::int32_t> fitted_answers;
  bool tables_loaded_in_prelude = true;
  // CaptureAnswer is const; what it logs is the probe's own bookkeeping.
  mutable std::vector<std::string> log;
};

// `count` additions with distinct first operands 100, 200, ...
std::vector<test::AddSub> Numbered(int count) {
  std::vector<test::AddSub> problems;
  for (int i = 1; i <= count; ++i) problems.push_back({i * 100, 5});
  return problems;
}

class FrameTest : public ::testing::Test {
 protected:
  // Three lines a cell, as the column sheet has: glyph_width 136 and glyph_height 192 from the
  // geometry, which the probe does not change.
  FrameTest() { run_.request().lines_per_problem = 3; }
  void Run() { RunWorksheet(run_.ctx(), probe_); }
  SheetRun run_;
  ProbeSheet probe_;
};

TEST_F(FrameTest, HooksRunInTheOrderOfARun) {
  run_.Fill(Numbered(3));
  run_.request().rows = 1;
  run_.request().columns = 2;
  run_.request().answers_on_sheet = true;
  Run();
  const std::vector<std::string> expected = {
      "prelude",    "geometry",      "begin-sheet", "header",       "shift",  "draw",   "capture", "shift",
      "draw",       "capture",       "after-walk",  "before-sizing", "after-fit", "after-sizing", "fit-answers",
      "answer",     "answer",        "end-run"};
  EXPECT_EQ(probe_.log, expected);
  EXPECT_FALSE(probe_.tables_loaded_in_prelude);  // the prelude runs before the glyph tables load
  // The records reach DrawAnswer in walk order: 1.00 + 0.05 and 2.00 + 0.05; the fit before it
  // sees the same records and the run's grid.
  ASSERT_EQ(probe_.answers.size(), 2u);
  EXPECT_EQ(probe_.answers[0].answer, 105);
  EXPECT_EQ(probe_.answers[1].answer, 205);
  EXPECT_EQ(probe_.fitted_answers, (std::vector<std::int32_t>{105, 205}));
  EXPECT_EQ(probe_.fitted_grid.rows, 1);
  EXPECT_EQ(probe_.fitted_grid.columns, 2);
}

TEST_F(FrameTest, RunStartTracesThePageAndTheFrontOfTheStoreBeforeTheGeometry) {
  run_.Fill(Numbered(3));
  Run();
  const auto& lines = run_.Lines();
  ASSERT_GE(lines.size(), 103u);
  EXPECT_EQ(lines[0], "run 4800 6800");
  EXPECT_EQ(lines[1], "record 1 100 5 11 105 1 2 3 0 21");
  EXPECT_EQ(lines[3], "record 3 300 5 11 305 1 2 3 0 21");
  EXPECT_EQ(lines[4], "record 4 0 0 0 0 0 0 0 0 0");  // records past the count, as they are
  EXPECT_EQ(lines[100], "record 100 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(lines[101], "count 3");
  EXPECT_EQ(lines[102], "begin");
  EXPECT_EQ(run_.ctx().store.cursor, 2);  // 20 cells through 3 problems: 1, 2, 3, 1, ... ends at 2
}

TEST_F(FrameTest, SheetsContinueThroughTheStoreAndReshuffleMidSheet) {
  run_.Fill(Numbered(30));
  run_.request().sheets = 2;
  Run();
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(docs.size(), 2u);

  std::vector<std::pair<std::int32_t, std::int32_t>> first;
  for (std::int32_t i = 1; i <= 20; ++i) first.emplace_back(i, i * 100);
  EXPECT_EQ(ProblemsTaken(docs[0]), first);

  // Sheet 2: problems 21 to 30, the reshuffle at its 11th cell, then 1 to 10 of the new order.
  const auto second = ProblemsTaken(docs[1]);
  ASSERT_EQ(second.size(), 20u);
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(second[i], std::make_pair(21 + i, (21 + i) * 100));
  const ProblemStore& store = run_.ctx().store;
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(second[10 + i], std::make_pair(i + 1, store.problems[i + 1].operand1));
  std::vector<std::int32_t> new_order;
  for (std::int32_t i = 1; i <= 10; ++i) new_order.push_back(store.problems[i].operand1);
  EXPECT_NE(new_order, std::vector<std::int32_t>({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));

  const auto shuffle = std::find(docs[1].begin(), docs[1].end(), "shuffle");
  ASSERT_NE(shuffle, docs[1].end());
  EXPECT_EQ(*(shuffle - 4), "problem 30 3000 5 11 3005 2 2 4 0 24");  // the 10th cell's problem and its draw
  EXPECT_TRUE(test::StartsWith(*(shuffle + 1), "problem 1 "));
  EXPECT_EQ(std::count(run_.Lines().begin(), run_.Lines().end(), "shuffle"), 1);
}

struct DocumentCase {
  const char* name;
  std::int32_t sheets;
  bool answers_on_sheet;
  bool answer_sheet;
  int documents;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class DocumentCountTest : public FrameTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentCountTest, OneDocumentPerSheetAndOneMorePerAnswerSheet) {
  const DocumentCase& c = GetParam();
  run_.Fill(Numbered(30));
  run_.request().sheets = c.sheets;
  run_.request().answers_on_sheet = c.answers_on_sheet;
  run_.request().separate_answer_sheet = c.answer_sheet;
  Run();
  EXPECT_EQ(run_.canvas().Documents(), c.documents);
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(static_cast<int>(docs.size()), c.documents);
  const int per_sheet = c.answer_sheet ? 2 : 1;
  for (int d = 0; d < c.documents; ++d) {
    SCOPED_TRACE(d);
    const bool problem_doc = d % per_sheet == 0;
    EXPECT_EQ(ProblemsTaken(docs[d]).size(), problem_doc ? 20u : 0u);
    EXPECT_EQ(HeaderLines(docs[d]).empty(), !problem_doc);
  }
  EXPECT_EQ(probe_.answers.size(), c.answers_on_sheet || c.answer_sheet ? 20u * c.sheets : 0u);
  EXPECT_EQ(probe_.log.back(), "end-run");  // also when nothing was printed
  // Every begun document is ended before the next one begins.
  int open = 0;
  for (const auto& line : run_.Lines()) {
    if (line == "begin") {
      EXPECT_EQ(open++, 0);
    } else if (line == "end") {
      EXPECT_EQ(--open, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentCountTest,
    ::testing::Values(DocumentCase{"three_sheets", 3, false, false, 3},
                      DocumentCase{"three_sheets_answers_on_sheet", 3, true, false, 3},
                      DocumentCase{"three_sheets_answer_sheet", 3, false, true, 6},
                      DocumentCase{"three_sheets_both_answer_boxes", 3, true, true, 6},
                      DocumentCase{"no_sheets", 0, true, true, 0}, DocumentCase{"negative_sheets", -1, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, HeaderIsTheNameAndAPairOfParenthesesToTheRightMargin) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  run_.request().sheets = 2;
  probe_.glyph_width_left = 100;
  Run();
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(docs.size(), 2u);
  // pen_x from 4800 div 3; 名前 three header glyphs wide and 3/4 of one high; parentheses 53 x 300.
  EXPECT_EQ(Pictures(HeaderLines(docs[0])), (std::vector<std::string>{
                                                "name 1600 356 2080 525",
                                                "lparen 2120 300 2173 600",
                                                "rparen 4364 300 4417 600",  // 4800 - 300 - 136
                                            }));
  // The second sheet's closing parenthesis stands where the glyph_width left by sheet 1 puts it.
  EXPECT_EQ(Pictures(HeaderLines(docs[1])), (std::vector<std::string>{
                                                "name 1600 356 2080 525",
                                                "lparen 2120 300 2173 600",
                                                "rparen 4400 300 4453 600",  // 4800 - 300 - 100
                                            }));
  EXPECT_EQ(run_.ctx().glyphs.header_picture, Picture::RParen);
}

// The full header: 月 and 日 after room for the month and the day from the left margin, 名前 and
// the opening parenthesis where they always stand, a box for the score and 点 at the right margin,
// and the closing parenthesis before the box on every sheet, whatever glyph width a sheet left.
// Every part stays within the band of the parentheses, and the cells do not move.
TEST_F(FrameTest, FullHeaderAddsTheDateAndAScoreBoxWithinTheLine) {
  run_.Fill(Numbered(30));
  run_.request().sheets = 2;
  run_.request().header = HeaderKind::Full;
  probe_.glyph_width_left = 100;
  Run();
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(docs.size(), 2u);
  // header glyphs 160 x 225 on a page 4800 wide with margin 300; the words 240 wide.
  const std::vector<std::string> header = {
      "pen 9",                          // 225 / 27 + 1
      "moveto 3580 300",  "lineto 4220 300", "lineto 4220 600", "lineto 3580 600", "lineto 3580 300",
  };
  for (const auto& doc : docs) {
    EXPECT_EQ(Pictures(HeaderLines(doc)), (std::vector<std::string>{
                                              "month 620 356 860 525",    // 300 + 2 * 160
                                              "day 1180 356 1420 525",    // 860 + 2 * 160
                                              "name 1600 356 2080 525",
                                              "lparen 2120 300 2173 600",
                                              "rparen 3447 300 3500 600",  // 3580 - 80 - 53
                                              "score 4260 356 4500 525",  // 4800 - 300 - 240
                                          }));
    std::vector<std::string> lines;
    for (const std::string& line : HeaderLines(doc))
      if (!line.starts_with("draw ") && line != "begin") lines.push_back(line);
    EXPECT_EQ(lines, header);
  }
  EXPECT_EQ(run_.ctx().glyphs.header_picture, Picture::Score);

  // The same run with the name header draws the cells in the same places.
  SheetRun plain;
  plain.request().lines_per_problem = 3;
  plain.request().sheets = 2;
  plain.Fill(Numbered(30));
  ProbeSheet plain_probe;
  plain_probe.glyph_width_left = 100;
  RunWorksheet(plain.ctx(), plain_probe);
  EXPECT_EQ(plain_probe.cell_origins, probe_.cell_origins);
}

TEST_F(FrameTest, HeaderTopComesFromThePrinter) {
  run_.Fill(Numbered(3));
  probe_.header_drop = 48;  // as the division sheets start a quarter glyph lower
  Run();
  EXPECT_EQ(Pictures(HeaderLines(Documents(run_.Lines())[0]))[1], "lparen 2120 348 2173 648");
}

TEST_F(FrameTest, CellsFollowThePitchesAndThePrintersShift) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  probe_.cell_shift = 7;
  Run();
  ASSERT_EQ(probe_.cells.size(), 20u);
  // Row 2, column 3: the seventh cell, at (2*1125 + 300 + 7, 937 + 900).
  EXPECT_EQ(probe_.cells[6].row, 2);
  EXPECT_EQ(probe_.cells[6].col, 3);
  EXPECT_EQ(probe_.cells[6].number, 7);
  EXPECT_EQ(probe_.cell_origins[6], std::make_pair(2557, 1837));
}

TEST_F(FrameTest, ColumnsOuterWalkGoesDownEachColumnFirst) {
  run_.Fill(Numbered(30));
  run_.request().rows = 3;
  run_.request().columns = 2;
  probe_.walk = WalkOrder::ColumnsOuter;
  probe_.own_grid = true;
  Run();
  ASSERT_EQ(probe_.cells.size(), 6u);
  const std::int32_t expected[][3] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {1, 2, 4}, {2, 2, 5}, {3, 2, 6}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(probe_.cells[i].row, expected[i][0]);
    EXPECT_EQ(probe_.cells[i].col, expected[i][1]);
    EXPECT_EQ(probe_.cells[i].number, expected[i][2]);
  }
}

TEST_F(FrameTest, AnswerGridPacksColumnsCellWidthApartUnderThePrintArea) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  Run();
  ASSERT_EQ(probe_.answers.size(), 20u);
  // The probe leaves glyph_height at the geometry's 192; the page fit lowers it to
  // (6800 - 5889) div 7 = 130, the distance between answer rows.
  EXPECT_EQ(run_.layout().glyph_height, 130);
  const AnswerPlace& row2_col3 = probe_.answers[6];
  EXPECT_EQ(row2_col3.n, 7);
  EXPECT_EQ(row2_col3.answer, 705);  // the seventh problem taken: 7.00 + 0.05
  EXPECT_EQ(row2_col3.x, 300 + 2 * 750);
  EXPECT_EQ(row2_col3.y, 5889 + 130);
  EXPECT_EQ(probe_.answers[0].y, 5889);
}

TEST_F(FrameTest, AnswerSheetGridStartsAtTheTopMargin) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  run_.request().separate_answer_sheet = true;
  Run();
  ASSERT_EQ(probe_.answers.size(), 20u);
  EXPECT_EQ(probe_.answers[6].x, 1800);
  EXPECT_EQ(probe_.answers[6].y, 900 + run_.layout().glyph_height);
}

// The answer sizing on its own, with the layout values a printer leaves.
struct SizingCase {
  const char* name;
  bool answers_on_sheet, answer_sheet;
  AnswerSizingRule rule;
  std::int32_t rows, cell_width, print_height, glyph_height, glyph_width;
  std::int32_t want_glyph_height, want_small_width, want_small_height, want_pitch;
};

void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

class SizingTest : public FrameTest, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(SizingTest, SizesTheAnswersOfTheSheet) {
  const SizingCase& c = GetParam();
  run_.request().answers_on_sheet = c.answers_on_sheet;
  run_.request().separate_answer_sheet = c.answer_sheet;
  probe_.rule = c.rule;
  LayoutState& g = run_.ctx().layout;
  g.row_count = c.rows;
  g.cell_width = c.cell_width;
  g.print_height = c.print_height;
  g.glyph_height = c.glyph_height;
  g.glyph_width = c.glyph_width;
  SizeAnswers(run_.ctx(), probe_);
  EXPECT_EQ(g.glyph_height, c.want_glyph_height);
  EXPECT_EQ(g.small_glyph_width, c.want_small_width);
  EXPECT_EQ(g.small_glyph_height, c.want_small_height);
  EXPECT_EQ(g.answer_pitch, c.want_pitch);
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"before-sizing", "after-fit", "after-sizing"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SizingTest,
    ::testing::Values(
        // The column sheet's example: nine tenths, then the page fit.
        SizingCase{"page_fit", true, false, {}, 5, 750, 5889, 168, 119, 130, 73, 104, 107},
        // A division collection: the fit, then the pitch cut to a glyph and a half.
        SizingCase{"fit_then_pitch_cut", true, false, {}, 6, 2250, 5889, 168, 120, 113, 64, 90, 96},
        // A division column sheet: eight tenths and the width limit, no fit needed.
        SizingCase{"eight_tenths_width_limit", true, false, {8, 8}, 3, 1894, 5889, 168, 120, 168, 95, 134, 142},
        SizingCase{"width_limit_applies", true, false, {8, 8}, 3, 1894, 5889, 168, 100, 168, 80, 134, 120},
        // Answers only on the separate sheet: print_height is the page, and the fit is skipped.
        SizingCase{"answer_sheet_only", false, true, {}, 5, 750, 6800, 168, 119, 168, 107, 150, 107},
        // Both boxes: the fit still applies, as the problem page keeps its answer band.
        SizingCase{"both_boxes", true, true, {}, 5, 750, 5889, 168, 119, 130, 73, 104, 107}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, EveryPictureOfASheetIsDrawnThreeTimes) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  Run();
  // Pictures() fails the test for any picture not drawn exactly three times in a row.
  EXPECT_EQ(Pictures(run_.Lines()).size(), 3u + 20u);
  EXPECT_EQ(std::count_if(run_.Lines().begin(), run_.Lines().end(),
                          [](const std::string& l) { return test::StartsWith(l, "draw "); }),
            3 * (3 + 20));  // header and cells; the probe draws its answers nowhere
}

TEST_F(FrameTest, BeginSheetRunsOnEverySheetBeforeTheHeader) {
  run_.Fill(Numbered(30));
  run_.request().sheets = 2;
  probe_.glyph_width_left = 100;          // what each sheet's last problem leaves
  probe_.glyph_width_at_sheet_start = 120;  // what BeginSheet restores
  Run();
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(docs.size(), 2u);
  for (const auto& doc : docs) EXPECT_EQ(Pictures(HeaderLines(doc))[2], "rparen 4380 300 4433 600");  // 4800 - 300 - 120
  EXPECT_EQ(std::count(probe_.log.begin(), probe_.log.end(), "begin-sheet"), 2);
}

TEST_F(FrameTest, GridIsReadOnceAfterTheGeometryForTheWalkAndTheAnswers) {
  run_.Fill(Numbered(30));
  run_.request().rows = 3;
  run_.request().columns = 2;
  run_.request().answers_on_sheet = true;
  probe_.exchange_grid = true;
  Run();
  // The geometry made it 2 rows of 3; the exchange lasts after the run.
  EXPECT_EQ(run_.request().rows, 2);
  EXPECT_EQ(run_.request().columns, 3);
  ASSERT_EQ(probe_.cells.size(), 6u);
  EXPECT_EQ(probe_.cells[2].row, 1);
  EXPECT_EQ(probe_.cells[2].col, 3);
  // Every answer stands in the row and column of its cell.
  ASSERT_EQ(probe_.answers.size(), 6u);
  const LayoutState& g = run_.layout();
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probe_.answers[i].x, (probe_.cells[i].col - 1) * g.cell_width + g.left_margin);
    EXPECT_EQ(probe_.answers[i].y, (probe_.cells[i].row - 1) * g.glyph_height + g.print_height);
  }
}

TEST_F(FrameTest, ColumnsOuterWalkWithoutAnAnswerGridOfItsOwnIsRefusedBeforeAnythingRuns) {
  run_.Fill(Numbered(30));
  probe_.walk = WalkOrder::ColumnsOuter;
  EXPECT_THROW(Run(), std::logic_error);
  EXPECT_TRUE(probe_.log.empty());
  EXPECT_TRUE(run_.Lines().empty());
}

TEST_F(FrameTest, AnAnswerGridOfItsOwnGetsTheRecordsInWalkOrder) {
  run_.Fill(Numbered(30));
  run_.request().rows = 3;
  run_.request().columns = 2;
  run_.request().answers_on_sheet = true;
  probe_.walk = WalkOrder::ColumnsOuter;
  probe_.own_grid = true;
  Run();
  EXPECT_EQ(probe_.own_grid_answers, (std::vector<std::int32_t>{105, 205, 305, 405, 505, 605}));
  EXPECT_TRUE(probe_.answers.empty());  // the frame's grid did not run
}

// Says it places its answers itself but leaves DrawAnswerGrid to the frame.
class HalfOwnGrid final : public WorksheetHooks {
 public:
  void Geometry(DrillContext& ctx) override { AddSubGeometry(ctx); }
  void DrawProblem(DrillContext&, const Problem&, const Cell&) override {}
  bool HasOwnAnswerGrid() const override { return true; }
  void DrawAnswer(DrillContext&, const AnswerRecord&) override {}
  void DrawRedAnswer(DrillContext&, const Problem&, const Cell&) override {}
};

TEST_F(FrameTest, ClaimingAnOwnAnswerGridWithoutDrawingOneIsRefused) {
  run_.Fill(Numbered(30));
  run_.request().answers_on_sheet = true;
  HalfOwnGrid hooks;
  EXPECT_THROW(RunWorksheet(run_.ctx(), hooks), std::logic_error);
}

TEST_F(FrameTest, RemaindersAreCapturedInStepWithTheAnswersWhenThePrinterAsks) {
  run_.Fill(Numbered(3));
  for (std::int32_t i = 1; i <= 3; ++i) run_.ctx().store.problems[i].extra = i * 7;
  run_.request().rows = 1;
  run_.request().columns = 3;
  run_.request().answers_on_sheet = true;
  probe_.keep_remainders = true;
  Run();
  ASSERT_EQ(probe_.answers.size(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(probe_.answers[i].answer, (i + 1) * 100 + 5);
    EXPECT_EQ(probe_.answers[i].remainder, (i + 1) * 7);
  }
}

TEST_F(FrameTest, RemaindersStayZeroByDefault) {
  run_.Fill(Numbered(3));
  run_.ctx().store.problems[1].extra = 7;
  run_.request().rows = 1;
  run_.request().columns = 1;
  run_.request().answers_on_sheet = true;
  Run();
  ASSERT_EQ(probe_.answers.size(), 1u);
  EXPECT_EQ(probe_.answers[0].remainder, 0);
}

TEST_F(FrameTest, AGridBeyondTheRecordCapacityIsDrawnWithTheFirstHundredAnswers) {
  run_.Fill(Numbered(30));
  run_.request().rows = 11;
  run_.request().columns = 10;
  run_.request().answers_on_sheet = true;
  Run();
  EXPECT_EQ(probe_.cells.size(), 110u);
  EXPECT_EQ(probe_.answers.size(), 100u);
}

TEST(SheetAnswersTest, RecordsAreNumberedFromOneUpToTheCountAndTheCapacity) {
  SheetAnswers answers;
  EXPECT_OUT_OF_RANGE(answers.At(1));
  answers.Append({105, 0});
  answers.Append({205, 3});
  EXPECT_EQ(answers.At(2), (AnswerRecord{205, 3}));
  EXPECT_OUT_OF_RANGE(answers.At(0));
  EXPECT_OUT_OF_RANGE(answers.At(3));  // past the count: not recorded on this sheet
  while (!answers.Full()) answers.Append({1, 0});
  EXPECT_EQ(answers.Count(), SheetAnswers::kCapacity);
  EXPECT_OUT_OF_RANGE(answers.Append({1, 0}));
  answers.Clear();
  EXPECT_EQ(answers.Count(), 0);
  EXPECT_OUT_OF_RANGE(answers.At(1));
}

}  // namespace
}  // namespace dotdrill

namespace dotdrill {
namespace {

// The red copy of a sheet: after the sheet and its answer sheet, the same header and the same
// problems in the same cells, each with its red answer and without an answer section; the next
// sheet comes out as it would without the copy, even though the probe changes glyph_width while
// it draws (the copy starts from the layout its sheet started with).
TEST(RedCopyFrame, RepeatsEachSheetWithItsAnswersInRedAndLeavesTheNextSheetAlone) {
  auto lines_of = [](bool red) {
    test::SheetRun run;
    run.Fill(Numbered(30));
    RequestState& r = run.request();
    r.lines_per_problem = 3;
    r.sheets = 2;
    r.answers_on_sheet = true;
    r.separate_answer_sheet = true;
    r.red_answers = red;
    ProbeSheet probe;
    probe.glyph_width_left = 77;
    RunWorksheet(run.ctx(), probe);
    if (red) {
      // Each sheet's 20 cells, then its copy's 20 again, each with its red answer.
      EXPECT_EQ(probe.cells.size(), 80u);
      EXPECT_EQ(probe.red_cells.size(), 40u);
      for (std::size_t k = 0; k < probe.red_cells.size() && probe.cells.size() == 80u; ++k) {
        const Cell& printed = probe.cells[40 * (k / 20) + k % 20];
        EXPECT_EQ(probe.red_cells[k].row, printed.row);
        EXPECT_EQ(probe.red_cells[k].col, printed.col);
        EXPECT_EQ(probe.red_cells[k].number, printed.number);
      }
    }
    return run.Lines();
  };
  const std::vector<std::string> plain = lines_of(false);
  const std::vector<std::string> with_red = lines_of(true);
  const auto plain_docs = Documents(plain);
  const auto red_docs = Documents(with_red);
  ASSERT_EQ(plain_docs.size(), 4u);
  ASSERT_EQ(red_docs.size(), 6u);

  for (int sheet = 0; sheet < 2; ++sheet) {
    // The sheet and its answer sheet as without the copy.
    EXPECT_EQ(red_docs[3 * sheet], plain_docs[2 * sheet]);
    EXPECT_EQ(red_docs[3 * sheet + 1], plain_docs[2 * sheet + 1]);
    // The copy: the sheet's drawing without its store events, and a red answer per cell between
    // the ink changes.
    std::vector<std::string> sheet_drawing;
    for (const std::string& line : plain_docs[2 * sheet])
      if (!test::StartsWith(line, "problem ") && line != "shuffle") sheet_drawing.push_back(line);
    std::vector<std::string> copy_black;
    int red_cells = 0;
    bool red = false;
    for (const std::string& line : red_docs[3 * sheet + 2]) {
      if (line == "color 220 0 0") {
        EXPECT_FALSE(red);
        red = true;
        ++red_cells;
      } else if (line == "color 0 0 0") {
        EXPECT_TRUE(red);
        red = false;
      } else if (!red) {
        copy_black.push_back(line);
      }
    }
    EXPECT_EQ(copy_black, sheet_drawing);
    EXPECT_EQ(red_cells, 20);
  }
}

}  // namespace
}  // namespace dotdrill
