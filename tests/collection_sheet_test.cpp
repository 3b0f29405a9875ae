// The problem-collection sheet of addition, subtraction and multiplication, run end to end on a
// recording printer on the worked examples' page, 4800 x 6800.
#include "sheets/collection_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/request_chain.h"
#include "generators/fill_steps.h"
#include "platform/sheet_check.h"
#include "sheet_run.h"

namespace dotdrill {
namespace {

using test::Documents;
using test::SheetRun;
using test::StartsWith;

// A multiplication record as the multiplication categories write it: the product and the
// category's line length.
struct Product {
  std::int32_t factor1, factor2, horiz_length;
};

void FillProducts(SheetRun& run, const std::vector<Product>& products) {
  DrillContext& ctx = run.ctx();
  const GeneratorArgs args(ctx.store, ctx.request);
  BeginFill(args, Family::Multiply, 6);
  for (const Product& p : products) {
    Problem m;
    m.operand1 = p.factor1;
    m.operand2 = p.factor2;
    m.op_code = kMultiply;
    m.answer = p.factor1 * p.factor2;
    m.int_digits = 1;
    m.frac_digits = 2;
    m.digit_count = 3;
    m.horiz_length = p.horiz_length;
    AddRecord(args, m);
  }
  ctx.store.cursor = 0;
}

// Folds each picture drawn several times in a row into one line "picture left top right bottom";
// a circled number has to be drawn four times, every other picture three. Other lines stay.
std::vector<std::string> Folded(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const test::FoldedLine& line : test::FoldDraws(lines)) {
    if (line.picture) {
      const std::size_t times = StartsWith(line.text, "circled") ? 4 : 3;
      EXPECT_EQ(line.times, times) << "drawn " << line.times << " times: " << line.text;
    }
    out.push_back(line.text);
  }
  return out;
}

// The folded lines of cell `number` of a document, without the answers that follow the last one.
std::vector<std::string> Cell(const std::vector<std::string>& doc, int number) {
  std::vector<std::string> out;
  for (const std::string& line : Folded(test::CellLines(doc, number))) {
    if (StartsWith(line, "circled") && !out.empty()) break;  // the first answer's number
    out.push_back(line);
  }
  return out;
}

// The answers of a document, one group of folded lines per answer, each opened by its circled
// number. On the problem page they follow the last cell; the separate answer sheet holds nothing else.
std::vector<std::vector<std::string>> Answers(const std::vector<std::string>& doc) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < doc.size(); ++i)
    if (StartsWith(doc[i], "problem ")) start = i + 1;
  std::vector<std::string> rest(doc.begin() + static_cast<std::ptrdiff_t>(start), doc.end());
  std::vector<std::vector<std::string>> answers;
  bool past_last_cell = start == 0;
  for (const std::string& line : Folded(rest)) {
    if (StartsWith(line, "circled")) {
      if (!past_last_cell) {
        past_last_cell = true;  // the last cell's own number
        continue;
      }
      answers.emplace_back();
    }
    if (!answers.empty()) answers.back().push_back(line);
  }
  return answers;
}

// The picture names of folded lines, without their rectangles.
std::vector<std::string> Names(const std::vector<std::string>& folded) {
  std::vector<std::string> out;
  for (const std::string& line : folded) out.push_back(line.substr(0, line.find(' ')));
  return out;
}

class CollectionSheetTest : public ::testing::Test {
 protected:
  CollectionSheetTest() { Grid(10, 1); }
  void Grid(std::int32_t rows, std::int32_t columns) {
    run_.request().rows = rows;
    run_.request().columns = columns;
  }
  std::vector<std::vector<std::string>> Run() {
    PrintCollectionSheet(run_.ctx());
    return Documents(run_.Lines());
  }
  SheetRun run_;
};

// 1.2 x 0.35 on a 10 x 1 sheet with answers: pitch 240, digits 160 x 225, the answers fitted into
// the foot of the page at 42 x 60, pitch 63, rows 83 apart from y 5739.
TEST_F(CollectionSheetTest, WorkedExample) {
  run_.request().answers_on_sheet = true;
  std::vector<Product> products(10, Product{120, 35, 28});
  products[1] = {250, 4, 28};  // 2.5 x 0.04 = 0.1
  FillProducts(run_, products);
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Cell(docs[0], 1), (std::vector<std::string>{
                                  "circled1 300 900 460 1125", "digit1 525 900 685 1125", "point 765 900 818 1125",
                                  "digit2 845 900 1005 1125", "times 1205 900 1365 1125", "digit0 1565 900 1725 1125",
                                  "point 1805 900 1845 1125", "digit3 1885 900 2045 1125", "digit5 2125 900 2285 1125"}));
  EXPECT_EQ(Cell(docs[0], 2)[0], "circled2 300 1368 460 1593");

  const auto answers = Answers(docs[0]);
  ASSERT_EQ(answers.size(), 10u);
  EXPECT_EQ(answers[0], (std::vector<std::string>{"circled1 300 5722 375 5819", "digit0 394 5739 436 5799",
                                                  "point 457 5739 471 5799", "digit4 478 5739 520 5799",
                                                  "digit2 541 5739 583 5799"}));
  EXPECT_EQ(answers[1], (std::vector<std::string>{"circled2 300 5805 375 5902", "digit0 394 5822 436 5882",
                                                  "point 457 5822 471 5882", "digit1 478 5822 520 5882"}));
  EXPECT_EQ(answers[9][0], "circled10 300 6469 375 6566");
}

struct LineCase {
  const char* name;
  std::vector<test::AddSub> problems;  // the first is drawn; all size the run
  std::vector<std::string> line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CollectionLineTest : public CollectionSheetTest, public ::testing::WithParamInterface<LineCase> {};

// 10 x 1 without answers: digits 160 x 225 from the header caps, the line from x 300.
TEST_P(CollectionLineTest, WritesTheProblemAsWritten) {
  run_.Fill(GetParam().problems);
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Cell(docs[0], 1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectionLineTest,
    ::testing::Values(
        // 0.5 + 12: the ones 0 always, no point after the 12. Pitch 321 capped at 240.
        LineCase{"half_plus_twelve",
                 {{50, 1200}},
                 {"circled1 300 900 460 1125", "digit0 525 900 685 1125", "point 765 900 818 1125",
                  "digit5 845 900 1005 1125", "plus 1205 900 1365 1125", "digit1 1565 900 1725 1125",
                  "digit2 1805 900 1965 1125"}},
        // 1002.5 - 2.5 (line 31, pitch 216): the thousands first, then the hundreds and tens
        // although they are 0.
        LineCase{"thousands_term",
                 {{100250, 250, kSubtract}},
                 {"circled1 300 900 460 1125", "digit1 525 900 685 1125", "digit0 741 900 901 1125",
                  "digit0 957 900 1117 1125", "digit2 1173 900 1333 1125", "point 1389 900 1442 1125",
                  "digit5 1461 900 1621 1125", "minus 1785 900 1945 1125", "digit2 2109 900 2269 1125",
                  "point 2325 900 2365 1125", "digit5 2397 900 2557 1125"}},
        // 105.05 + 0.05 (line 34, pitch 198): the tens 0 and the tenths 0 of both terms.
        LineCase{"inner_zeros",
                 {{10505, 5}},
                 {"circled1 300 900 460 1125", "digit1 525 900 685 1125", "digit0 723 900 883 1125",
                  "digit5 921 900 1081 1125", "point 1119 900 1172 1125", "digit0 1185 900 1345 1125",
                  "digit5 1383 900 1543 1125", "plus 1680 900 1840 1125", "digit0 1977 900 2137 1125",
                  "point 2175 900 2215 1125", "digit0 2241 900 2401 1125", "digit5 2439 900 2599 1125"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  std::vector<test::AddSub> sums;   // addition and subtraction, when not empty
  std::vector<Product> products;    // otherwise multiplication
  std::vector<std::string> answer;  // the first answer, after its number
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CollectionAnswerTest : public CollectionSheetTest, public ::testing::WithParamInterface<AnswerCase> {};

// 10 x 1 with answers, as in the worked example: the first answer from x 394 at y 5739, pictures
// 42 x 60, pitch 63, the point 14 wide.
TEST_P(CollectionAnswerTest, WritesTheAnswerLeftAligned) {
  run_.request().answers_on_sheet = true;
  if (!GetParam().sums.empty()) {
    run_.Fill(GetParam().sums);
  } else {
    FillProducts(run_, GetParam().products);
  }
  const auto answers = Answers(Run()[0]);
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers[0][0], "circled1 300 5722 375 5819");
  EXPECT_EQ(std::vector<std::string>(answers[0].begin() + 1, answers[0].end()), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectionAnswerTest,
    ::testing::Values(
        // 20.05 x 50 = 1002.5: both zeros, the point, no trailing zeros.
        AnswerCase{"product_1002_5",
                   {},
                   {{2005, 5000, 37}},
                   {"digit1 394 5739 436 5799", "digit0 457 5739 499 5799", "digit0 520 5739 562 5799",
                    "digit2 583 5739 625 5799", "point 646 5739 660 5799", "digit5 667 5739 709 5799"}},
        // 0.03 x 0.04 = 0.0012: every inner zero of the decimals.
        AnswerCase{"product_0_0012",
                   {},
                   {{3, 4, 31}},
                   {"digit0 394 5739 436 5799", "point 457 5739 471 5799", "digit0 478 5739 520 5799",
                    "digit0 541 5739 583 5799", "digit1 604 5739 646 5799", "digit2 667 5739 709 5799"}},
        // 2.5 x 4 = 10: a whole product has no point.
        AnswerCase{"whole_product", {}, {{250, 400, 22}}, {"digit1 394 5739 436 5799", "digit0 457 5739 499 5799"}},
        // 9.9 + 0.1 = 10.00: written 10, without a point.
        AnswerCase{"sum_of_ten", {{990, 10}}, {}, {"digit1 394 5739 436 5799", "digit0 457 5739 499 5799"}},
        // 1000 + 0.5: the thousands, then every zero below them.
        AnswerCase{"sum_above_thousand",
                   {{100000, 50}},
                   {},
                   {"digit1 394 5739 436 5799", "digit0 457 5739 499 5799", "digit0 520 5739 562 5799",
                    "digit0 583 5739 625 5799", "point 646 5739 660 5799", "digit5 667 5739 709 5799"}},
        // 0.1 - 0.05 = 0.05.
        AnswerCase{"small_difference",
                   {{10, 5, kSubtract}},
                   {},
                   {"digit0 394 5739 436 5799", "point 457 5739 471 5799", "digit0 478 5739 520 5799",
                    "digit5 541 5739 583 5799"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
  const char* name;
  bool answers_on_sheet, separate_answer_sheet;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class CollectionOrderTest : public CollectionSheetTest, public ::testing::WithParamInterface<OrderCase> {};

// Twenty problems k + 1 (k = 1..20), whose answers k + 1 name their problem: problems 1 to 10 run
// down the left column and 11 to 20 down the right one, and so do their answers.
TEST_P(CollectionOrderTest, NumbersDownTheLeftColumnThenTheRight) {
  run_.request().answers_on_sheet = GetParam().answers_on_sheet;
  run_.request().separate_answer_sheet = GetParam().separate_answer_sheet;
  Grid(10, 2);
  std::vector<test::AddSub> problems;
  for (std::int32_t k = 1; k <= 20; ++k) problems.push_back({k * 100, 100});
  run_.Fill(problems);
  const auto docs = Run();
  ASSERT_EQ(docs.size(), GetParam().separate_answer_sheet ? 2u : 1u);

  const std::int32_t row_pitch = GetParam().answers_on_sheet ? 468 : 560;
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k));
    EXPECT_EQ(test::ProblemsTaken(docs[0])[k - 1].first, k);
    const auto cell = Cell(docs[0], k);
    const std::vector<std::int32_t> number = test::Numbers(cell[0]);
    EXPECT_EQ(Names(cell)[0], "circled" + std::to_string(k));
    EXPECT_EQ(number[0], 300 + (k - 1) / 10 * 2250);
    EXPECT_EQ(number[1], 900 + (k - 1) % 10 * row_pitch);
  }

  const auto answers = Answers(docs.back());
  ASSERT_EQ(answers.size(), 20u);
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k));
    const std::vector<std::string> names = Names(answers[k - 1]);
    std::vector<std::string> expected = {"circled" + std::to_string(k)};
    for (char d : std::to_string(k + 1)) expected.push_back(std::string("digit") + d);
    EXPECT_EQ(names, expected);
    // The answer columns stand cell_width (1200) apart.
    EXPECT_EQ(test::Numbers(answers[k - 1][0])[0], 300 + (k - 1) / 10 * 1200);
  }
  // Within a column the rows go down the page.
  EXPECT_LT(test::Numbers(answers[0][0])[1], test::Numbers(answers[1][0])[1]);
  EXPECT_EQ(test::Numbers(answers[0][0])[1], test::Numbers(answers[10][0])[1]);
}

INSTANTIATE_TEST_SUITE_P(Table, CollectionOrderTest,
                         ::testing::Values(OrderCase{"answers_on_the_sheet", true, false},
                                           OrderCase{"separate_answer_sheet", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mixed category prints its additions and subtractions with their own signs on one sheet.
TEST_F(CollectionSheetTest, MixedCategoryShowsBothSigns) {
  const Category* mixed = FindCategory(26);
  ASSERT_NE(mixed, nullptr);
  RequestState& r = run_.request();
  r.column_form = false;
  r.collection_form = true;
  ASSERT_EQ(CountButtonClick(run_.ctx(), *mixed, 30, BuiltSheetLayouts()), RunRefusal::None);
  const auto docs = Documents(run_.Lines());
  ASSERT_EQ(docs.size(), 1u);
  std::vector<std::int32_t> op_codes;
  for (const std::string& line : docs[0])
    if (StartsWith(line, "problem ")) op_codes.push_back(test::Numbers(line)[3]);
  ASSERT_EQ(op_codes.size(), 30u);
  int plus = 0, minus = 0;
  for (int k = 1; k <= 30; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k));
    const std::vector<std::string> names = Names(Cell(docs[0], k));
    const std::string sign = op_codes[k - 1] == kAdd ? "plus" : "minus";
    EXPECT_EQ(std::count(names.begin(), names.end(), sign), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), sign == "plus" ? "minus" : "plus"), 0);
    (sign == "plus" ? plus : minus) += 1;
  }
  EXPECT_GT(plus, 0);
  EXPECT_GT(minus, 0);
}

// A line longer than the first ten narrows the digits of every later problem of the run. The
// next sheet keeps that width (its closing parenthesis moves by it) but starts again from the
// run's glyph height, not from the height the answers of the sheet before were squeezed to.
TEST_F(CollectionSheetTest, LongLineNarrowsTheRestOfTheRunAndEverySheetStartsFromTheRunsHeight) {
  Grid(10, 2);
  run_.request().answers_on_sheet = true;
  run_.request().sheets = 2;
  std::vector<test::AddSub> problems(40, test::AddSub{110, 20});  // 1.1 + 0.2, line 22
  problems[10] = {12345, 23456};                                   // 123.45 + 234.56, line 40
  run_.Fill(problems);
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  auto digit_width = [&](int sheet, int cell) {
    const std::vector<std::int32_t> v = test::Numbers(Cell(docs[sheet], cell)[1]);
    return v[2] - v[0];
  };
  // Pitch 162 capped at 240 keeps the geometry's 160; the long line's pitch 90 narrows to 90.
  EXPECT_EQ(digit_width(0, 10), 160);
  EXPECT_EQ(digit_width(0, 11), 90);
  EXPECT_EQ(digit_width(0, 12), 90);
  EXPECT_EQ(digit_width(1, 1), 90);
  // Pitch 135 from the narrowed width: the point of 1.1 stands 135 right of the 1.
  EXPECT_EQ(Cell(docs[0], 12)[2], "point 2910 1368 2940 1593");

  // The circled numbers of both sheets are as high as the run's glyph height, 225.
  EXPECT_EQ(Cell(docs[0], 1)[0], "circled1 300 900 460 1125");
  EXPECT_EQ(Cell(docs[1], 1)[0], "circled1 300 900 460 1125");
  EXPECT_EQ(Names(Cell(docs[1], 11))[0], "circled11");
  // The answers of both sheets fit the foot of the page in the same way.
  EXPECT_EQ(Answers(docs[0])[0][0], "circled1 300 5722 375 5819");
  EXPECT_EQ(Answers(docs[1])[0][0], "circled1 300 5722 375 5819");

  const auto closing = [&](int sheet) { return Folded(test::HeaderLines(docs[sheet]))[2]; };
  EXPECT_EQ(closing(0), "rparen 4340 300 4393 600");  // 4800 - 300 - 160
  EXPECT_EQ(closing(1), "rparen 4410 300 4463 600");  // 4800 - 300 - 90
}

struct AnswerSheetCase {
  const char* name;
  std::int32_t rows, columns;
  bool answers_on_sheet;
  std::vector<test::AddSub> sums;  // addition and subtraction, when not empty
  std::vector<Product> products;   // otherwise multiplication
  bool columns_apart;              // the second column stands right of the first one's widest answer
};

void PrintTo(const AnswerSheetCase& c, std::ostream* os) { *os << c.name; }

class CollectionAnswerSheetTest : public CollectionSheetTest, public ::testing::WithParamInterface<AnswerSheetCase> {};

// On the separate answer sheet the answer glyphs are nearly as high as the problems' glyph and a
// circled number is about 1.6 of them high: the numbers of the lines stand clear of each other,
// and a column of long products ends before the numbers of the column beside it. The sheet
// check finds no picture over another.
TEST_P(CollectionAnswerSheetTest, NumbersAndAnswersStandClearOfEachOther) {
  const AnswerSheetCase& c = GetParam();
  Grid(c.rows, c.columns);
  run_.request().answers_on_sheet = c.answers_on_sheet;
  run_.request().separate_answer_sheet = true;
  if (!c.sums.empty()) {
    run_.Fill(c.sums);
  } else {
    FillProducts(run_, c.products);
  }
  SheetRecorder checked(run_.canvas());
  run_.ctx().canvas = &checked;
  const auto docs = Run();
  ASSERT_EQ(docs.size(), 2u);
  for (const SheetFault& fault : CheckSheets(checked)) ADD_FAILURE() << DescribeSheetFault(fault);

  const auto answers = Answers(docs[1]);
  ASSERT_EQ(static_cast<std::int32_t>(answers.size()), c.rows * c.columns);
  auto edges = [](const std::string& folded) { return test::Numbers(folded); };
  std::int32_t widest_first_column = 0;
  for (std::int32_t k = 1; k <= c.rows * c.columns; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k));
    const std::vector<std::int32_t> number = edges(answers[k - 1][0]);
    if (k % c.rows != 0) {
      EXPECT_GE(edges(answers[k][0])[1], number[3]) << "the next line's number starts below";
    }
    if (k <= c.rows) widest_first_column = std::max(widest_first_column, edges(answers[k - 1].back())[2]);
  }
  if (c.columns == 2) {
    const std::int32_t second_column = edges(answers[c.rows][0])[0];
    if (c.columns_apart) {
      EXPECT_GT(second_column, widest_first_column);
    } else {
      EXPECT_EQ(second_column, run_.layout().left_margin + run_.layout().cell_width);
    }
  }
}

// 6 sums; twenty products of 89.99 x 89.99 = 8098.2001, the widest a product gets, and twenty of
// 0.3 x 0.4 = 0.12, which stay in their columns cell_width apart.
INSTANTIATE_TEST_SUITE_P(
    Table, CollectionAnswerSheetTest,
    ::testing::Values(AnswerSheetCase{"six_sums", 6, 1, false, {{50, 1200}, {880, 480, kSubtract}, {60, 111},
                                                                 {960, 400}, {990, 10}, {100250, 250, kSubtract}},
                                      {}, false},
                      AnswerSheetCase{"widest_products", 10, 2, false, {}, std::vector<Product>(20, {8999, 8999, 37}), true},
                      AnswerSheetCase{"products_below_one", 10, 2, false, {}, std::vector<Product>(20, {30, 40, 25}), false},
                      AnswerSheetCase{"widest_products_with_answers_on_the_sheet_too", 10, 2, true, {},
                                      std::vector<Product>(20, {8999, 8999, 37}), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DocumentCase {
  const char* name;
  bool answers_on_sheet, separate_answer_sheet;
  // Per document: does it have the header, how many problems and how many answers.
  struct Doc {
    bool header;
    int problems, answers;
  };
  std::vector<Doc> docs;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class CollectionDocumentTest : public CollectionSheetTest, public ::testing::WithParamInterface<DocumentCase> {};

// Two sheets of 6 from a store of 20: one document per sheet, two with the separate answer
// sheet, each closed after its own answers; the store runs on and the numbers start again.
TEST_P(CollectionDocumentTest, OneDocumentPerSheetOrTwo) {
  const DocumentCase& c = GetParam();
  Grid(6, 1);
  run_.request().answers_on_sheet = c.answers_on_sheet;
  run_.request().separate_answer_sheet = c.separate_answer_sheet;
  run_.request().sheets = 2;
  std::vector<test::AddSub> problems;
  for (std::int32_t k = 1; k <= 20; ++k) problems.push_back({k * 10, 5});
  run_.Fill(problems);
  const auto docs = Run();
  ASSERT_EQ(docs.size(), c.docs.size());
  std::vector<std::int32_t> taken;
  for (std::size_t d = 0; d < docs.size(); ++d) {
    SCOPED_TRACE("document " + std::to_string(d + 1));
    const auto problems_taken = test::ProblemsTaken(docs[d]);
    EXPECT_EQ(StartsWith(docs[d].at(0), "draw name"), c.docs[d].header);
    EXPECT_EQ(static_cast<int>(problems_taken.size()), c.docs[d].problems);
    EXPECT_EQ(static_cast<int>(Answers(docs[d]).size()), c.docs[d].answers);
    if (!problems_taken.empty()) {
      EXPECT_EQ(Cell(docs[d], 1)[0].substr(0, 9), "circled1 ");
    }
    for (const auto& p : problems_taken) taken.push_back(p.first);
  }
  EXPECT_EQ(taken, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Every document is ended before the next is begun, and the last one is ended.
  const std::vector<std::string>& lines = run_.Lines();
  int open = 0;
  for (const std::string& line : lines) {
    if (line == "begin") {
      EXPECT_EQ(open++, 0);
    } else if (line == "end") {
      EXPECT_EQ(--open, 0);
    }
  }
  EXPECT_EQ(open, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectionDocumentTest,
    ::testing::Values(DocumentCase{"no_answers", false, false, {{true, 6, 0}, {true, 6, 0}}},
                      DocumentCase{"answers_on_the_sheet", true, false, {{true, 6, 6}, {true, 6, 6}}},
                      DocumentCase{"separate_answer_sheet", false, true,
                                   {{true, 6, 0}, {false, 0, 6}, {true, 6, 0}, {false, 0, 6}}},
                      DocumentCase{"both", true, true, {{true, 6, 0}, {false, 0, 6}, {true, 6, 0}, {false, 0, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid the circled numbers cannot number, or with columns the lines are not sized for, is
// refused before anything is drawn: a grid of the column form left in the request, for example.
TEST_F(CollectionSheetTest, RefusesGridsItCannotNumber) {
  run_.Fill({{50, 30}});
  const std::pair<std::int32_t, std::int32_t> refused[] = {{8, 5}, {16, 2}, {31, 1}, {10, 3}, {0, 1}, {5, 0}};
  for (const auto& [rows, columns] : refused) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    Grid(rows, columns);
    EXPECT_THROW(PrintCollectionSheet(run_.ctx()), std::invalid_argument);
    EXPECT_TRUE(run_.Lines().empty());
  }
  EXPECT_TRUE(IsCollectionGrid(15, 2));
  EXPECT_TRUE(IsCollectionGrid(30, 1));
}

}  // namespace
}  // namespace dotdrill
