// The three division sheets on the worked examples' page (4800 x 6800): the header with the
// instruction sentence, the drawing of a cell, the digit writer, the answer formats with and
// without remainders, the answer grids, and remainder_mode cleared at the end of every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "division_store.h"
#include "platform/sheet_check.h"
#include "sheets/divide_collection_sheet.h"
#include "sheets/divide_column_sheet.h"
#include "sheets/divide_horizontal_sheet.h"
#include "sheets/division_sheet_parts.h"

namespace dotdrill {
namespace {

using test::Divide;
using Lines = std::vector<std::string>;

// Six records of one length class, the worked example first.
const std::vector<Divide> kWorkedStore = {test::kWorked, test::kFourDecimals, test::kPointTwo,
                                          test::kHundredsDividend, test::kRounded, test::kWorked};

class DivisionSheetTest : public ::testing::Test {
 protected:
  void Grid(std::int32_t rows, std::int32_t columns) {
    run.request().rows = rows;
    run.request().columns = columns;
  }
  std::vector<Lines> Docs() const { return test::Documents(run.Lines()); }

  test::SheetRun run;
};

// The folded pictures of `lines` whose top edge is at or below `y`: the answers of a sheet.
Lines DrawsFrom(const Lines& lines, std::int32_t y) {
  Lines out;
  for (const std::string& line : test::Folded(lines)) {
    const std::size_t times = line.rfind(" x");
    if (times == std::string::npos || test::StartsWith(line, "text ")) continue;
    if (test::Numbers(line)[1] >= y) out.push_back(line);
  }
  return out;
}

// The text line of a header.
std::string SentenceLine(const Lines& doc) {
  for (const std::string& line : test::HeaderLines(doc))
    if (test::StartsWith(line, "text ")) return line;
  return "no text";
}

TEST_F(DivisionSheetTest, ColumnSheetWorkedExample) {
  test::FillDivisions(run, kWorkedStore, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(3, 2);
  PrintDivideColumnSheet(run.ctx());
  const std::vector<Lines> docs = Docs();
  ASSERT_EQ(docs.size(), 1u);

  // The header a quarter glyph lower than on the other sheets, the sentence above it.
  EXPECT_EQ(test::Folded(test::HeaderLines(docs[0])),
            (Lines{"name 1600 421 2080 590 x3", "lparen 2120 365 2173 665 x3", "rparen 4315 365 4368 665 x3", "font 130",
                   "text 300 170 わり切れるまでわり進みましょう。"}));
  // 2.5, the bracket, the overline over five places, 12.05; the band above left empty.
  EXPECT_EQ(test::Folded(test::CellLines(docs[0], 1)),
            (Lines{"digit2 300 1068 420 1236 x3", "point 463 1068 503 1236 x3", "digit5 517 1068 637 1236 x3",
                   "rparen 680 1012 710 1292 x4", "pen 7", "moveto 694 1028", "lineto 1589 1028",
                   "digit1 734 1068 854 1236 x3", "digit2 897 1068 1017 1236 x3", "point 1060 1068 1100 1236 x3",
                   "digit0 1114 1068 1234 1236 x3", "digit5 1277 1068 1397 1236 x3"}));
  // The second cell starts a column pitch to the right.
  EXPECT_EQ(test::Folded(test::CellLines(docs[0], 2)).front(), "digit6 2550 1068 2670 1236 x3");
}

TEST_F(DivisionSheetTest, ColumnSheetWorkedExampleAnswers) {
  test::FillDivisions(run, kWorkedStore, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(3, 2);
  run.request().answers_on_sheet = true;
  PrintDivideColumnSheet(run.ctx());
  const Lines answers = DrawsFrom(Docs()[0], 5889);
  // 95 x 134 at pitch 142 in three lines from 5889, columns at 300 and 2194; the quotient's
  // units in the fourth place.
  ASSERT_EQ(answers.size(), 4u + 4u + 3u + 5u + 3u + 4u);
  EXPECT_EQ(Lines(answers.begin(), answers.begin() + 4),
            (Lines{"digit4 726 5889 821 6023 x3", "point 868 5889 899 6023 x3", "digit8 915 5889 1010 6023 x3",
                   "digit2 1057 5889 1152 6023 x3"}));
  EXPECT_EQ(answers[4], "digit2 2620 5889 2715 6023 x3");   // 2.05 in the second column
  EXPECT_EQ(answers[8], "digit0 726 6057 821 6191 x3");     // 0.5 in the second line
  EXPECT_EQ(answers[11], "digit1 2478 6057 2573 6191 x3");  // 12.34: the tens in the third place
  EXPECT_EQ(answers[16], "digit4 726 6225 821 6359 x3");    // 4.9 in the third line
  EXPECT_EQ(answers[17], "point 868 6225 899 6359 x3");
  EXPECT_EQ(answers[18], "digit9 915 6225 1010 6359 x3");
}

TEST_F(DivisionSheetTest, HorizontalSheetWorkedExample) {
  test::FillDivisions(run, kWorkedStore, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(3, 2);
  PrintDivideHorizontalSheet(run.ctx());
  const std::vector<Lines> docs = Docs();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(test::Folded(test::HeaderLines(docs[0])).back(), "text 300 170 わり切れるまでわり進みましょう。");
  // 12.05 ÷ 2.5 in the small glyphs; the empty bracket two glyph heights lower, one pitch in.
  EXPECT_EQ(test::Folded(test::CellLines(docs[0], 1)),
            (Lines{"digit1 300 900 406 1050 x3", "digit2 430 900 536 1050 x3", "point 560 900 595 1050 x3",
                   "digit0 603 900 709 1050 x3", "digit5 733 900 839 1050 x3", "divide 928 900 1034 1050 x4",
                   "digit2 1123 900 1229 1050 x3", "point 1253 900 1288 1050 x3", "digit5 1296 900 1402 1050 x3",
                   "rparen 430 1275 484 1547 x4", "pen 8", "moveto 441 1297", "lineto 1556 1297"}));
}

TEST_F(DivisionSheetTest, HorizontalSheetWorkedExampleAnswers) {
  test::FillDivisions(run, kWorkedStore, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(3, 2);
  run.request().answers_on_sheet = true;
  PrintDivideHorizontalSheet(run.ctx());
  const Lines answers = DrawsFrom(Docs()[0], 5889);
  // 84 x 120 at pitch 126: the width limit comes before the pitch is taken from the width.
  EXPECT_EQ(Lines(answers.begin(), answers.begin() + 4),
            (Lines{"digit4 678 5889 762 6009 x3", "point 804 5889 832 6009 x3", "digit8 846 5889 930 6009 x3",
                   "digit2 972 5889 1056 6009 x3"}));
  EXPECT_EQ(answers[4], "digit2 2572 5889 2656 6009 x3");
  EXPECT_EQ(answers[8], "digit0 678 6039 762 6159 x3");
  EXPECT_EQ(answers[16], "digit4 678 6189 762 6309 x3");
}

TEST_F(DivisionSheetTest, CollectionWorkedExample) {
  test::FillDivisions(run, kWorkedStore, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(6, 1);
  run.request().problems_per_sheet = 6;
  run.request().answers_on_sheet = true;
  PrintDivideCollectionSheet(run.ctx());
  const std::vector<Lines> docs = Docs();
  ASSERT_EQ(docs.size(), 1u);
  const Lines cell = test::Folded(test::CellLines(docs[0], 1));
  EXPECT_EQ(Lines(cell.begin(), cell.begin() + 10),
            (Lines{"circled1 300 900 420 1068 x4", "digit1 460 900 580 1068 x3", "digit2 640 900 760 1068 x3",
                   "point 820 900 860 1068 x3", "digit0 880 900 1000 1068 x3", "digit5 1060 900 1180 1068 x3",
                   "divide 1330 900 1450 1068 x3", "digit2 1600 900 1720 1068 x3", "point 1780 900 1820 1068 x3",
                   "digit5 1840 900 1960 1068 x3"}));
  EXPECT_EQ(test::Folded(test::CellLines(docs[0], 2)).front(), "circled2 300 1681 420 1849 x4");

  // The page fit gives 90 x 64 at pitch 96; one line of six at y 6228, no blank place before a
  // quotient.
  const Lines answers = DrawsFrom(docs[0], 6202);
  EXPECT_EQ(Lines(answers.begin(), answers.begin() + 5),
            (Lines{"circled1 300 6202 413 6349 x4", "digit4 442 6228 506 6318 x3", "point 538 6228 559 6318 x3",
                   "digit8 570 6228 634 6318 x3", "digit2 666 6228 730 6318 x3"}));
  const std::int32_t xs[] = {300, 985, 1670, 2355, 3040, 3725};
  int circled = 0;
  for (const std::string& line : answers) {
    if (!test::StartsWith(line, "circled")) continue;
    ASSERT_LT(circled, 6);
    EXPECT_EQ(line, "circled" + std::to_string(circled + 1) + " " + std::to_string(xs[circled]) + " 6202 " +
                        std::to_string(xs[circled] + 113) + " 6349 x4");
    ++circled;
  }
  EXPECT_EQ(circled, 6);
}

// The circled numbers of the answer section: (number, x, y of the quotient line).
std::vector<std::vector<std::int32_t>> AnswerNumbers(const Lines& doc, std::int32_t from_y) {
  std::vector<std::vector<std::int32_t>> out;
  for (const std::string& line : DrawsFrom(doc, from_y)) {
    if (!test::StartsWith(line, "circled")) continue;
    const std::vector<std::int32_t> v = test::Numbers(line);
    out.push_back({std::stoi(line.substr(7)), v[0], v[1]});
  }
  return out;
}

TEST_F(DivisionSheetTest, CollectionAnswerLinesFollowTheCountWhenRemaindersAreShown) {
  struct Case {
    const char* name;
    std::int32_t count, rows, columns;
    RemainderMode remainder_mode;
    std::int32_t per_line, lines;
  };
  const Case cases[] = {
      {"6 with remainders: 2 lines of 3", 6, 6, 1, RemainderMode::Shown, 3, 2},
      {"6 without: 1 line of 6", 6, 6, 1, RemainderMode::Hidden, 6, 1},
      {"9 with remainders: 3 lines of 3", 9, 9, 1, RemainderMode::Shown, 3, 3},
      {"20 with remainders: 4 lines of 5", 20, 10, 2, RemainderMode::Shown, 5, 4},
      {"20 without: 2 lines of 10", 20, 10, 2, RemainderMode::Hidden, 10, 2},
      {"12 with remainders keeps the grid: 1 line of 12", 12, 12, 1, RemainderMode::Shown, 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SheetRun r;
    std::vector<Divide> store(c.count, c.remainder_mode == RemainderMode::Shown ? test::kRemainder : test::kWorked);
    test::FillDivisions(r, store,
                        c.remainder_mode == RemainderMode::Shown ? DivisionMode::WholeWithRemainder : DivisionMode::UntilEven,
                        c.remainder_mode);
    r.request().rows = c.rows;
    r.request().columns = c.columns;
    r.request().problems_per_sheet = c.count;
    r.request().separate_answer_sheet = true;
    PrintDivideCollectionSheet(r.ctx());
    const std::vector<Lines> docs = test::Documents(r.Lines());
    ASSERT_EQ(docs.size(), 2u);
    // On the separate sheet: lines from the top margin, one glyph height apart.
    const auto numbers = AnswerNumbers(docs[1], 0);
    ASSERT_EQ(numbers.size(), std::size_t(c.count));
    // A line shares the page's width out in per_line + 1 places; a line whose answer and next
    // number would read as one stands a little further apart, evenly.
    const std::int32_t step = 4800 / (c.per_line + 1);
    const std::int32_t drawn_step = c.per_line > 1 ? numbers[1][1] - numbers[0][1] : step;
    EXPECT_GE(drawn_step, step);
    EXPECT_LE(drawn_step, step + step / 20);
    for (std::int32_t n = 1; n <= c.count; ++n) {
      const std::int32_t line = (n - 1) / c.per_line, place = (n - 1) % c.per_line;
      EXPECT_EQ(numbers[n - 1][0], n);
      EXPECT_EQ(numbers[n - 1][1], drawn_step * place + 300) << "answer " << n;
      if (line == 0) {
        EXPECT_LT(numbers[n - 1][2], 900) << "answer " << n << " in the first line";
      }
    }
    // Every answer stays inside its place on the line, and the circled numbers of one line end
    // above those of the next.
    std::int32_t slot_left = 0, circled_bottom = 0, circled_top = 0;
    for (const std::string& line : test::Folded(docs[1])) {
      const std::vector<std::int32_t> v = test::Numbers(line);
      if (v.size() < 4) continue;
      if (test::StartsWith(line, "circled")) {
        slot_left = v[0];
        if (v[1] != circled_top) {
          EXPECT_GT(v[1], circled_bottom) << line;
          circled_top = v[1];
          circled_bottom = v[3];
        }
      }
      EXPECT_LE(v[2], slot_left + step) << line;
    }
    std::int32_t distinct_lines = 1;
    for (std::size_t i = 1; i < numbers.size(); ++i)
      if (numbers[i][2] != numbers[i - 1][2]) ++distinct_lines;
    EXPECT_EQ(distinct_lines, c.lines);
  }
}

TEST_F(DivisionSheetTest, CollectionNumbersRunDownTheFirstColumnThenTheSecond) {
  std::vector<Divide> store(20, test::kWorked);
  test::FillDivisions(run, store, DivisionMode::UntilEven, RemainderMode::Hidden);
  Grid(10, 2);
  PrintDivideCollectionSheet(run.ctx());
  const Lines doc = Docs()[0];
  const LayoutState& g = run.layout();
  // Problem 11 stands at the top of the second column, problem 10 at the foot of the first
  // (glyphs of a twelfth of the 1200 wide line).
  EXPECT_EQ(test::Numbers(test::Folded(test::CellLines(doc, 11)).front()),
            (std::vector<std::int32_t>{g.col_pitch + g.left_margin, g.top_margin, g.col_pitch + g.left_margin + 100,
                                       g.top_margin + 140}));
  EXPECT_TRUE(test::StartsWith(test::Folded(test::CellLines(doc, 11)).front(), "circled11 "));
  EXPECT_EQ(test::Numbers(test::Folded(test::CellLines(doc, 10)).front())[1], 9 * g.row_pitch + g.top_margin);
}

struct LandscapeCase {
  const char* name;
  std::int32_t count, rows, columns;
};

void PrintTo(const LandscapeCase& c, std::ostream* os) { *os << c.name; }

class DivisionCollectionLandscapeTest : public ::testing::TestWithParam<LandscapeCase> {};

// 35.7 ÷ 7 = 5.1, a short line (length class 8) as the first division category writes them.
constexpr Divide kShortLine{357000, 700, 510, 3, 1, 5, 8, 2};

// On a landscape page with the answers on it, fifteen rows leave lines 164 apart, less than the
// glyph a short line gets (238 high): the lines are drawn in glyphs of their row's height and no
// longer run into each other. The answers below them are sized for their own lines, far larger
// than a page fit for fifteen rows would make them, and end on the page with a glyph height to
// spare.
TEST_P(DivisionCollectionLandscapeTest, LinesStandApartAndTheAnswersFillTheirBlock) {
  const LandscapeCase& c = GetParam();
  test::SheetRun run(6800, 4800);
  test::FillDivisions(run, std::vector<Divide>(c.count, kShortLine), DivisionMode::UntilEven, RemainderMode::Hidden);
  run.request().rows = c.rows;
  run.request().columns = c.columns;
  run.request().problems_per_sheet = c.count;
  run.request().answers_on_sheet = true;
  SheetRecorder checked(run.canvas());
  run.ctx().canvas = &checked;
  PrintDivideCollectionSheet(run.ctx());
  for (const SheetFault& fault : CheckSheets(checked)) ADD_FAILURE() << DescribeSheetFault(fault);

  const std::vector<Lines> docs = test::Documents(run.Lines());
  ASSERT_EQ(docs.size(), 1u);
  for (std::int32_t n = 1; n < c.rows; ++n) {
    const auto here = test::Numbers(test::Folded(test::CellLines(docs[0], n)).front());
    const auto next = test::Numbers(test::Folded(test::CellLines(docs[0], n + 1)).front());
    EXPECT_LE(here[3], next[1]) << "line " << n;
  }

  const LayoutState& g = run.layout();
  const std::int32_t page_fit_height = ((4800 - g.print_height) / (c.rows + 2) * 8) / 10;
  const auto numbers = AnswerNumbers(docs[0], g.print_height);
  ASSERT_EQ(numbers.size(), std::size_t(c.count));
  std::int32_t block_bottom = 0;
  for (const std::string& line : DrawsFrom(docs[0], g.print_height)) {
    const auto v = test::Numbers(line);
    block_bottom = std::max(block_bottom, v[3]);
    if (test::StartsWith(line, "digit")) {
      EXPECT_GT(v[3] - v[1], 2 * page_fit_height) << line;
    }
  }
  EXPECT_LE(block_bottom + g.glyph_height, 4800);
}

INSTANTIATE_TEST_SUITE_P(Table, DivisionCollectionLandscapeTest,
                         ::testing::Values(LandscapeCase{"fifteen_in_one_column", 15, 15, 1},
                                           LandscapeCase{"thirty_in_two_columns", 30, 15, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The digit writer of divisors, dividends and remainders from (1000, 500) with digits 70 x 100, a point 23 wide and pitch 100.
TEST(DivisionDigitWriterTest, WritesEachPlaceTheValueHas) {
  struct Case {
    const char* name;
    std::int32_t v;
    DecimalScale scale;
    Lines draws;
    std::int32_t end_x;
  };
  const Case cases[] = {
      {"whole divisor 6 keeps the point's third", 600, kHundredths, {"digit6 1000 500 1070 600 x3"}, 1133},
      {"divisor with hundredths 6.09",
       609,
       kHundredths,
       {"digit6 1000 500 1070 600 x3", "point 1100 500 1123 600 x3", "digit0 1133 500 1203 600 x3",
        "digit9 1233 500 1303 600 x3"},
       1333},
      {"divisor 10.5", 1050, kHundredths,
       {"digit1 1000 500 1070 600 x3", "digit0 1100 500 1170 600 x3", "point 1200 500 1223 600 x3",
        "digit5 1233 500 1303 600 x3"},
       1333},
      {"divisor 1234.5 reaches the thousands", 123450, kHundredths,
       {"digit1 1000 500 1070 600 x3", "digit2 1100 500 1170 600 x3", "digit3 1200 500 1270 600 x3",
        "digit4 1300 500 1370 600 x3", "point 1400 500 1423 600 x3", "digit5 1433 500 1503 600 x3"},
       1533},
      {"dividend 0.2", 2000, kTenThousandths,
       {"digit0 1000 500 1070 600 x3", "point 1100 500 1123 600 x3", "digit2 1133 500 1203 600 x3"},
       1233},
      {"dividend 12.05 keeps its inner zero", 120500, kTenThousandths,
       {"digit1 1000 500 1070 600 x3", "digit2 1100 500 1170 600 x3", "point 1200 500 1223 600 x3",
        "digit0 1233 500 1303 600 x3", "digit5 1333 500 1403 600 x3"},
       1433},
      {"dividend with four decimals 1.2345", 12345, kTenThousandths,
       {"digit1 1000 500 1070 600 x3", "point 1100 500 1123 600 x3", "digit2 1133 500 1203 600 x3",
        "digit3 1233 500 1303 600 x3", "digit4 1333 500 1403 600 x3", "digit5 1433 500 1503 600 x3"},
       1533},
      {"dividend 129.57", 1295700, kTenThousandths,
       {"digit1 1000 500 1070 600 x3", "digit2 1100 500 1170 600 x3", "digit9 1200 500 1270 600 x3",
        "point 1300 500 1323 600 x3", "digit5 1333 500 1403 600 x3", "digit7 1433 500 1503 600 x3"},
       1533},
      {"remainder 0", 0, kTenThousandths, {"digit0 1000 500 1070 600 x3"}, 1133},
      {"remainder 0.012", 120, kTenThousandths,
       {"digit0 1000 500 1070 600 x3", "point 1100 500 1123 600 x3", "digit0 1133 500 1203 600 x3",
        "digit1 1233 500 1303 600 x3", "digit2 1333 500 1403 600 x3"},
       1433},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SheetRun run;
    run.ctx().glyphs.Load();
    run.ctx().layout.pen_x = 1000;
    run.ctx().layout.pen_y = 500;
    DrawCompactValue(run.ctx(), c.v, c.scale, {70, 100}, 23, 100);
    EXPECT_EQ(test::Folded(run.Lines()), c.draws);
    EXPECT_EQ(run.layout().pen_x, c.end_x);
    EXPECT_EQ(DivisionValueAdvance(c.v, c.scale, 100), c.end_x - 1000);
  }
}

// The answer of the column and horizontal sheets from (1000, 500): glyphs 60 x 90, pitch 90.
TEST(DivisionAnswerFormatTest, QuotientInFourPlacesThenTheRemainder) {
  struct Case {
    const char* name;
    std::int32_t quotient, remainder;
    RemainderMode remainder_mode;
    Lines draws;
  };
  const Case cases[] = {
      {"4.82", 482, 5, RemainderMode::Hidden,
       {"digit4 1270 500 1330 590 x3", "point 1360 500 1380 590 x3", "digit8 1390 500 1450 590 x3",
        "digit2 1480 500 1540 590 x3"}},
      {"rounded 4.85 shows 4.9", 490, 5, RemainderMode::Hidden,
       {"digit4 1270 500 1330 590 x3", "point 1360 500 1380 590 x3", "digit9 1390 500 1450 590 x3"}},
      {"12.34 puts its tens in the third place", 1234, 5, RemainderMode::Hidden,
       {"digit1 1180 500 1240 590 x3", "digit2 1270 500 1330 590 x3", "point 1360 500 1380 590 x3",
        "digit3 1390 500 1450 590 x3", "digit4 1480 500 1540 590 x3"}},
      {"7 … 0.3", 700, 3000, RemainderMode::Shown,
       {"digit7 1270 500 1330 590 x3", "ellipsis 1390 500 1450 590 x1", "digit0 1480 500 1540 590 x3",
        "point 1570 500 1590 590 x3", "digit3 1600 500 1660 590 x3"}},
      {"a remainder of 0 is written as 0", 500, 0, RemainderMode::Shown,
       {"digit5 1270 500 1330 590 x3", "ellipsis 1390 500 1450 590 x1", "digit0 1480 500 1540 590 x3"}},
      {"4.3 … 0.012", 430, 120, RemainderMode::Shown,
       {"digit4 1270 500 1330 590 x3", "point 1360 500 1380 590 x3", "digit3 1390 500 1450 590 x3",
        "ellipsis 1480 500 1540 590 x1", "digit0 1570 500 1630 590 x3", "point 1660 500 1680 590 x3",
        "digit0 1690 500 1750 590 x3", "digit1 1780 500 1840 590 x3", "digit2 1870 500 1930 590 x3"}},
      {"a hidden remainder is not shown", 700, 3000, RemainderMode::Hidden, {"digit7 1270 500 1330 590 x3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SheetRun run;
    DrillContext& ctx = run.ctx();
    ctx.glyphs.Load();
    ctx.request.remainder_mode = c.remainder_mode;
    ctx.layout.small_glyph_width = 60;
    ctx.layout.small_glyph_height = 90;
    ctx.layout.answer_pitch = 90;
    ctx.layout.pen_x = 1000;
    ctx.layout.pen_y = 500;
    WriteFourPlaceQuotient(ctx, c.quotient);
    WriteRemainderTail(ctx, c.remainder);
    EXPECT_EQ(test::Folded(run.Lines()), c.draws);
  }
}

TEST(DivisionSentenceTest, OneSentencePerDivisionMode) {
  EXPECT_EQ(InstructionSentence(DivisionMode::UntilEven), "わり切れるまでわり進みましょう。");
  EXPECT_EQ(InstructionSentence(DivisionMode::WholeWithRemainder), "一の位までの商とあまりをもとめましょう。");
  EXPECT_EQ(InstructionSentence(DivisionMode::TenthsWithRemainder), "十分の一の位までの商とあまりをもとめましょう。");
  EXPECT_EQ(InstructionSentence(DivisionMode::RoundedToTenths), "商は四捨五入して十分の一の位までのがい数でもとめましょう。");
  EXPECT_EQ(InstructionSentence(DivisionMode::None), "");
  EXPECT_EQ(InstructionSentence(static_cast<DivisionMode>(5)), "");
}

struct PrinterCase {
  const char* name;
  void (*print)(DrillContext&);
  std::int32_t rows, columns;
};
void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

const PrinterCase kPrinters[] = {
    {"column", PrintDivideColumnSheet, 3, 2},
    {"horizontal", PrintDivideHorizontalSheet, 3, 2},
    {"collection", PrintDivideCollectionSheet, 6, 1},
};

class EveryDivisionSheetTest : public ::testing::TestWithParam<PrinterCase> {
 protected:
  void SetUp() override {
    test::FillDivisions(run, {test::kRemainder, test::kRemainderZero, test::kRemainderThousandths}, DivisionMode::WholeWithRemainder, RemainderMode::Shown);
    run.request().rows = GetParam().rows;
    run.request().columns = GetParam().columns;
    run.request().problems_per_sheet = 6;
  }
  test::SheetRun run;
};

TEST_P(EveryDivisionSheetTest, RunOfNoSheetsOpensNoDocumentAndStillClearsRemainderMode) {
  run.request().sheets = 0;
  GetParam().print(run.ctx());
  EXPECT_EQ(run.canvas().Documents(), 0);
  EXPECT_EQ(run.request().remainder_mode, RemainderMode::Hidden);
}

TEST_P(EveryDivisionSheetTest, RemaindersShowUntilTheRunEnds) {
  run.request().sheets = 2;
  run.request().answers_on_sheet = true;
  GetParam().print(run.ctx());
  const std::vector<Lines> docs = test::Documents(run.Lines());
  ASSERT_EQ(docs.size(), 2u);
  // Every answer of both sheets has its ellipsis: six per sheet, drawn once each.
  for (const Lines& doc : docs) {
    int ellipses = 0;
    for (const std::string& line : test::Folded(doc))
      if (test::StartsWith(line, "ellipsis ")) {
        ++ellipses;
        EXPECT_TRUE(line.ends_with(" x1")) << line;
      }
    EXPECT_EQ(ellipses, 6);
    // Every sheet carries the sentence of its category, also the second one.
    const std::string text = SentenceLine(doc);
    EXPECT_TRUE(test::StartsWith(text, "text 300 ")) << text;
    EXPECT_TRUE(text.ends_with(" 一の位までの商とあまりをもとめましょう。")) << text;
  }
  EXPECT_EQ(run.request().remainder_mode, RemainderMode::Hidden);
}

TEST_P(EveryDivisionSheetTest, SeparateAnswerSheetAloneGivesUsableAnswers) {
  run.request().separate_answer_sheet = true;
  GetParam().print(run.ctx());
  const std::vector<Lines> docs = test::Documents(run.Lines());
  ASSERT_EQ(docs.size(), 2u);
  // The answer sheet has a page of its own: its digits are not squeezed to nothing by the room
  // under a full problem page.
  int digits = 0;
  for (const std::string& line : test::Folded(docs[1])) {
    if (!test::StartsWith(line, "digit")) continue;
    ++digits;
    const std::vector<std::int32_t> v = test::Numbers(line);
    EXPECT_GT(v[2] - v[0], 20) << line;
    EXPECT_GT(v[3] - v[1], 30) << line;
    EXPECT_LT(v[1], 6800 / 2) << "answers start at the top: " << line;
  }
  EXPECT_GT(digits, 6);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryDivisionSheetTest, ::testing::ValuesIn(kPrinters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
