// The worksheet frame, run with a probe printer that draws one digit per cell and logs the hooks
// the frame calls, so that the frame's own steps show in the trace.
#include "layout/worksheet_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/addsub_geometry.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::Documents;
using test::HeaderLines;
using test::Pictures;
using test::ProblemsTaken;
using test::SheetRun;

struct AnswerPlace {
  std::int32_t n, x, y, answer;
};

class ProbeSheet final : public WorksheetHooks {
 public:
  void Prelude(DrillContext& ctx) override {
    log.push_back("prelude");
    tables_loaded_in_prelude = ctx.glyphs.pictures[0] != Picture::None;
  }
  void Geometry(DrillContext& ctx) override {
    log.push_back("geometry");
    AddSubGeometry(ctx);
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
    DrawGlyph3(ctx, PictureRect(ctx.layout.cell_x, ctx.layout.cell_y, 10, 10), ctx.glyphs.pictures[problem.operand1 % 10]);
    if (glyph_width_left > 0) ctx.layout.glyph_width = glyph_width_left;
  }
  void Captured(DrillContext& ctx, const Problem& problem, const Cell& cell) override {
    log.push_back("captured");
    captured_in_step = ctx.store.sheet_answers[cell.number] == problem.answer;
  }
  void AfterWalk(DrillContext&) override { log.push_back("after-walk"); }
  void BeforeAnswerSizing(DrillContext&) override { log.push_back("before-sizing"); }
  AnswerSizingRule AnswerSizing() const override { return rule; }
  void AfterPageFit(DrillContext&) override { log.push_back("after-fit"); }
  void AfterAnswerSizing(DrillContext&) override { log.push_back("after-sizing"); }
  void DrawAnswer(DrillContext& ctx, std::int32_t n) override {
    log.push_back("answer");
    answers.push_back({n, ctx.layout.pen_x, ctx.layout.pen_y, ctx.store.sheet_answers[n]});
  }
  void EndRun(DrillContext&) override { log.push_back("end-run"); }

  // Settings.
  WalkOrder walk = WalkOrder::RowsOuter;
  std::int32_t header_drop = 0;
  std::int32_t cell_shift = 0;
  std::int32_t glyph_width_left = 0;
  AnswerSizingRule rule;

  // What the frame did.
  std::vector<std::string> log;
  std::vector<Cell> cells;
  std::vector<std::pair<std::int32_t, std::int32_t>> cell_origins;
  std::vector<AnswerPlace> answers;
  bool tables_loaded_in_prelude = true;
  bool captured_in_step = false;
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
      "prelude", "geometry", "header",  "shift",         "draw",          "captured",
      "shift",   "draw",     "captured", "after-walk",   "before-sizing", "after-fit",
      "after-sizing", "answer", "answer", "end-run"};
  EXPECT_EQ(probe_.log, expected);
  EXPECT_FALSE(probe_.tables_loaded_in_prelude);  // the prelude runs before the glyph tables load
  EXPECT_TRUE(probe_.captured_in_step);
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
  EXPECT_EQ(run_.printer().Documents(), c.documents);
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
  EXPECT_EQ(run_.ctx().glyphs.glyph_slot, Picture::RParen);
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

}  // namespace
}  // namespace dotdrill
