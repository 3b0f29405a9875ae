// The working (途中の式) of the red copy: golden traces of one run per family, and the working of
// every cell of a sweep read back from the trace and worked again column by column from the
// problem's own printed digits: each carry, each borrow and struck digit, each partial product,
// each step of a long division. Refresh the golden files with make rebaseline and look at each
// as a PNG (dotdrill print ... --red-answers --working --png DIR) before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/print_control.h"
#include "control/request_chain.h"
#include "golden_trace.h"
#include "platform/recording_canvas.h"
#include "platform/sheet_check.h"
#include "sheet_run.h"
#include "sheets/sheet_layouts.h"
#include "working_trace.h"

namespace dotdrill {
namespace {

using test::ColumnAt;
using test::DigitRowTops;
using test::Row;
using test::TracedCell;
using test::TracedPicture;

constexpr std::uint64_t kSeed = 4409;

struct Page {
  const char* name;
  std::int32_t width, height;
};
constexpr Page kA4{"A4", 4961, 7016};
constexpr Page kB5{"B5", 2150, 3035};  // at 300 dpi

// Runs `count` problems of `category` in column form with the red copy and its working, one
// sheet, on `printer`; `values`, when given, keeps the marks of the written values.
RunRefusal RunWithWorking(RecordingCanvas& printer, int category, std::int32_t count, ValueMarks* values = nullptr) {
  RandomSource random(kSeed);
  auto ctx = std::make_unique<DrillContext>(random);
  RequestState& r = ctx->request;
  r.red_answers = true;
  r.working = true;
  r.sheets = 1;
  const DeviceBinding bound(*ctx, printer, &printer, values);
  return CountButtonClick(*ctx, *FindCategory(category), count, BuiltSheetLayouts());
}

// The red copies of a run: every second document.
std::vector<std::vector<TracedCell>> RedCopies(const std::vector<std::string>& lines) {
  std::vector<std::vector<TracedCell>> copies;
  const auto docs = test::Documents(lines);
  for (std::size_t d = 1; d < docs.size(); d += 2) copies.push_back(test::RedCopyCells(docs[d]));
  return copies;
}

// Splits pictures into the problem's digits (the tallest) and the smaller marks.
std::int32_t DigitHeight(const TracedCell& cell) {
  std::int32_t h = 0;
  for (const TracedPicture& p : cell.black)
    if (p.IsDigit()) h = std::max(h, p.Height());
  return h;
}

// The centres of the digit columns of pictures, left to right (centres within `slack` are one).
std::vector<std::int32_t> Columns(const std::vector<const std::vector<TracedPicture>*>& rows, std::int32_t slack) {
  std::vector<std::int32_t> columns;
  for (const auto* row : rows)
    for (const TracedPicture& p : *row)
      if (p.IsDigit() && ColumnAt(columns, p.CentreX(), slack) < 0) columns.push_back(p.CentreX());
  std::sort(columns.begin(), columns.end());
  return columns;
}

// The digit of `row` in column `i`, or nothing.
std::optional<int> DigitIn(const std::vector<TracedPicture>& row, const std::vector<std::int32_t>& columns, int i,
                           std::int32_t slack) {
  for (const TracedPicture& p : row)
    if (p.IsDigit() && ColumnAt(columns, p.CentreX(), slack) == i) return p.Digit();
  return std::nullopt;
}

// A column sum or difference worked again from its printed operands: every carry (a 1 above the
// column receiving it) or borrow (the lending digit struck, the reduced digit above it) has to be
// where the arithmetic puts it and nowhere else, and each answer digit has to be its column's.
void CheckAddSubCell(const TracedCell& cell, const std::string& where) {
  SCOPED_TRACE(where);
  const std::int32_t height = DigitHeight(cell);
  ASSERT_GT(height, 0);
  const std::vector<std::int32_t> tops = DigitRowTops(cell.black);
  ASSERT_GE(tops.size(), 2u);
  const auto upper = Row(cell.black, tops[tops.size() - 2]);
  const auto lower = Row(cell.black, tops.back());
  const bool subtract = std::any_of(cell.black.begin(), cell.black.end(), [](auto& p) { return p.name == "minus"; });
  std::vector<TracedPicture> answer, marks;
  for (const TracedPicture& p : cell.red) {
    if (!p.IsDigit() && p.name != "point") continue;
    (p.Height() == height ? answer : marks).push_back(p);
  }
  ASSERT_FALSE(answer.empty());
  const std::int32_t slack = 2;
  const auto columns = Columns({&upper, &lower, &answer}, slack);

  std::map<int, int> marked;  // column -> mark digit
  for (const TracedPicture& m : marks) {
    ASSERT_TRUE(m.IsDigit()) << m.name;
    EXPECT_EQ(m.Height(), height / 2) << "a mark is half a digit high";
    EXPECT_LT(m.bottom, upper.front().top) << "marks stand above the upper operand";
    const int i = ColumnAt(columns, m.CentreX(), slack);
    ASSERT_GE(i, 0) << "a mark over no column at " << m.left;
    EXPECT_TRUE(marked.emplace(i, m.Digit()).second) << "two marks over column " << i;
  }
  std::map<int, bool> struck;
  for (const test::TracedStroke& s : cell.red_strokes) {
    if (std::max(s.y0, s.y1) > upper.front().bottom) continue;  // the answer's struck zeros
    const int i = ColumnAt(columns, (s.x0 + s.x1) / 2, height / 3);
    ASSERT_GE(i, 0) << "a stroke over no column";
    struck[i] = true;
  }

  int carry = 0;
  bool lent = false;
  std::map<int, int> due_marks;
  std::map<int, bool> due_strikes;
  for (int i = static_cast<int>(columns.size()) - 1; i >= 0; --i) {
    const std::optional<int> a = DigitIn(upper, columns, i, slack);
    const int top = a.value_or(0), bottom = DigitIn(lower, columns, i, slack).value_or(0);
    int digit = 0;
    if (subtract) {
      if (lent) {
        due_marks[i] = top == 0 ? 9 : top - 1;
        if (a) due_strikes[i] = true;
      }
      const bool need = top - (lent ? 1 : 0) < bottom;
      digit = top - (lent ? 1 : 0) + (need ? 10 : 0) - bottom;
      lent = need;
    } else {
      if (carry) due_marks[i] = 1;
      const int sum = top + bottom + carry;
      digit = sum % 10;
      carry = sum / 10;
    }
    const std::optional<int> written = DigitIn(answer, columns, i, slack);
    if (written) EXPECT_EQ(*written, digit) << "answer digit of column " << i;
    else EXPECT_EQ(digit, 0) << "column " << i << " left empty in the answer";
  }
  EXPECT_EQ(carry, 0);
  EXPECT_FALSE(lent) << "the difference would be negative";
  EXPECT_EQ(marked, due_marks);
  EXPECT_EQ(struck, due_strikes);
}

// A column product worked again from its printed factors: one partial product per non-zero digit
// of the lower factor, each the upper factor's digits times that digit with its last digit as many
// columns left of the factors' last column as the digit's place, then a second rule and a product
// that is their sum in the last column; a lower factor of one non-zero digit has the product alone.
void CheckProductCell(const TracedCell& cell, const std::string& where) {
  SCOPED_TRACE(where);
  const std::vector<std::int32_t> tops = DigitRowTops(cell.black);
  ASSERT_EQ(tops.size(), 2u);
  const auto upper = Row(cell.black, tops[0]);
  const auto lower = Row(cell.black, tops[1]);
  std::int32_t last_column = 0;
  std::vector<std::int32_t> lower_lefts;
  for (const auto* row : {&upper, &lower})
    for (const TracedPicture& p : *row)
      if (p.IsDigit()) last_column = std::max(last_column, p.left);
  for (const TracedPicture& p : lower)
    if (p.IsDigit()) lower_lefts.push_back(p.left);

  std::vector<std::pair<std::int64_t, int>> due;  // value, shift
  const std::int64_t multiplicand = test::RowDigits(upper);
  std::int64_t digits = test::RowDigits(lower);
  for (int shift = 0; digits > 0; ++shift, digits /= 10)
    if (digits % 10 != 0) due.emplace_back(multiplicand * (digits % 10), shift);

  const std::vector<std::int32_t> red_tops = DigitRowTops(cell.red);
  ASSERT_FALSE(red_tops.empty());
  const auto product = Row(cell.red, red_tops.back());
  std::int64_t sum = 0;
  for (const auto& [value, shift] : due) {
    std::int64_t shifted = value;
    for (int i = 0; i < shift; ++i) shifted *= 10;
    sum += shifted;
  }
  EXPECT_EQ(test::RowDigits(product), sum) << "the product";
  EXPECT_EQ(product.back().left, last_column) << "the product ends in the factors' last column";
  if (due.size() <= 1) {
    EXPECT_EQ(red_tops.size(), 1u) << "one non-zero digit below: the product alone";
    return;
  }
  ASSERT_EQ(red_tops.size(), due.size() + 1) << "a line per non-zero digit of the lower factor, then the product";
  ASSERT_GE(lower_lefts.size(), 2u);
  const std::int32_t pitch = lower_lefts[1] - lower_lefts[0];
  for (std::size_t i = 0; i < due.size(); ++i) {
    const auto line = Row(cell.red, red_tops[i]);
    EXPECT_EQ(test::RowDigits(line), due[i].first) << "partial product " << i + 1;
    // The factors' pitch, read across a point, may be a pixel off: a pixel a column.
    EXPECT_NEAR(line.back().left, last_column - due[i].second * pitch, due[i].second)
        << "partial product " << i + 1 << " ends there";
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](auto& p) { return p.name == "point"; }));
  }
  const std::int32_t last_line_bottom = Row(cell.red, red_tops[due.size() - 1]).front().bottom;
  EXPECT_TRUE(std::any_of(cell.red_strokes.begin(), cell.red_strokes.end(), [&](const test::TracedStroke& s) {
    return s.Horizontal() && s.y0 >= last_line_bottom && s.y0 <= product.front().top;
  })) << "a second rule between the partial products and the product";
}

// A long division worked again from its printed divisor and dividend and the number of decimals
// its quotient shows: with both points moved past the divisor's decimals (and an arc under each
// then), the zeros the division needs written after the dividend, then under it each product
// (ruled off) and each difference with the next digit brought down, in the dividend's columns,
// to the remainder with the dividend's places that were left. A rounded quotient has no working.
void CheckDivisionCell(const TracedCell& cell, const std::string& where) {
  SCOPED_TRACE(where);
  const std::vector<std::int32_t> tops = DigitRowTops(cell.black);
  ASSERT_EQ(tops.size(), 1u);
  const std::int32_t row_top = tops[0];
  const std::int32_t height = DigitHeight(cell);
  std::int32_t bracket = -1;
  for (const TracedPicture& p : cell.black)
    if (p.name == "rparen" && p.bottom > row_top) bracket = p.left;
  ASSERT_GE(bracket, 0);
  const auto line = Row(cell.black, row_top);
  std::vector<TracedPicture> divisor, dividend;
  for (const TracedPicture& p : line) (p.left < bracket ? divisor : dividend).push_back(p);
  // The dividend's line as the working leaves it: the red zeros (and point) after it, but not
  // あまり and its remainder beside it.
  std::int32_t amari_left = std::numeric_limits<std::int32_t>::max();
  for (const TracedPicture& p : cell.red)
    if (p.name == "amari" && p.top < row_top + height && p.bottom > row_top) amari_left = p.left;
  for (const TracedPicture& p : Row(cell.red, row_top))
    if (p.left < amari_left) dividend.push_back(p);
  std::sort(dividend.begin(), dividend.end(), [](auto& a, auto& b) { return a.left < b.left; });

  // Decimals after a point, and the digits.
  auto decimals = [](const std::vector<TracedPicture>& row) {
    int n = -1;
    for (const TracedPicture& p : row)
      if (p.name == "point") n = 0;
      else if (n >= 0 && p.IsDigit()) ++n;
    return std::max(n, 0);
  };
  std::vector<int> digits;
  std::vector<std::int32_t> columns;
  for (const TracedPicture& p : dividend)
    if (p.IsDigit()) {
      digits.push_back(p.Digit());
      columns.push_back(p.left);
    }
  const int shift = decimals(divisor);
  const std::int64_t whole_divisor = test::RowDigits(divisor);
  ASSERT_GT(whole_divisor, 0);
  const int integer_digits = static_cast<int>(digits.size()) - decimals(dividend);

  std::vector<TracedPicture> quotient;
  for (const TracedPicture& p : cell.red)
    if (p.bottom <= row_top) quotient.push_back(p);
  std::sort(quotient.begin(), quotient.end(), [](auto& a, auto& b) { return a.left < b.left; });
  std::vector<std::int32_t> below = DigitRowTops(cell.red);
  std::erase_if(below, [&](std::int32_t top) { return top <= row_top; });
  std::vector<test::TracedStroke> rules, slanted;
  for (const test::TracedStroke& st : cell.red_strokes)
    (st.Horizontal() && st.y0 > row_top + height + height / 2 ? rules : slanted).push_back(st);
  const bool rounded = where.rfind("category 50", 0) == 0;
  if (rounded) {
    EXPECT_TRUE(below.empty()) << "a rounded quotient has no working";
    EXPECT_TRUE(cell.red_strokes.empty());
    return;
  }
  EXPECT_EQ(!slanted.empty(), shift > 0) << "the arcs of the moved points";

  // The division, digit by digit of the moved dividend, to the quotient's last place.
  const int end = integer_digits + shift + decimals(quotient);  // digits taken
  ASSERT_LE(end, static_cast<int>(digits.size())) << "the zeros the division needs are written after the dividend";
  struct Expected {
    std::int64_t value;
    int last;  // index into digits
    bool product;
  };
  std::vector<Expected> due;
  std::int64_t r = 0;
  int current = -1;
  for (int i = 0; i < end; ++i) {
    r = r * 10 + digits[i];
    const std::int64_t q = r / whole_divisor;
    if (q > 0) {
      due.push_back({q * whole_divisor, i, true});
      r -= q * whole_divisor;
      due.push_back(i + 1 < end ? Expected{r * 10 + digits[i + 1], i + 1, false} : Expected{r, i, false});
      current = static_cast<int>(due.size()) - 1;
    } else if (current >= 0 && i + 1 < end) {
      due[current] = {due[current].value * 10 + digits[i + 1], i + 1, false};
    }
  }
  if (current >= 0)
    for (int i = end; i < static_cast<int>(digits.size()); ++i)
      due[current] = {due[current].value * 10 + digits[i], i, false};
  ASSERT_EQ(below.size() - (below.size() > due.size() ? 1 : 0), due.size()) << "one line per product and difference";
  int products = 0;
  for (std::size_t k = 0; k < due.size(); ++k) {
    std::vector<TracedPicture> row;
    for (const TracedPicture& p : Row(cell.red, below[k]))
      if (p.left < amari_left || p.top != row_top) row.push_back(p);
    std::erase_if(row, [](const TracedPicture& p) { return !p.IsDigit() && p.name != "point"; });
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(test::RowDigits(row), due[k].value) << "line " << k + 1;
    EXPECT_EQ(row.back().left, columns[due[k].last]) << "line " << k + 1 << " ends under its dividend place";
    products += due[k].product;
  }
  EXPECT_EQ(static_cast<int>(rules.size()), products) << "a rule under every product";
}

std::vector<std::int32_t> ColumnCounts(Family family) {
  std::vector<std::int32_t> counts;
  for (std::int32_t n = 1; n <= 100; ++n)
    if (FormGrid(family, n)) counts.push_back(n);
  return counts;
}

using CellCheck = void (*)(const TracedCell&, const std::string&);

// Every column sheet of every category of `family`, at each count, on A4 and B5: either refused
// for want of room, or sound with every cell's working checked by `check`.
void SweepFamily(Family family, CellCheck check) {
  int printed = 0, refused = 0, cells = 0;
  for (const Category& category : Categories()) {
    if (FamilyOf(category) != family) continue;
    for (std::int32_t count : ColumnCounts(family))
      for (const Page& page : {kA4, kB5}) {
        SheetRecorder recorder(page.width, page.height);
        RecordingCanvas printer(recorder);
        const RunRefusal result = RunWithWorking(printer, category.number, count, &recorder);
        const std::string run = "category " + std::to_string(category.number) + ", " + std::to_string(count) + ", " +
                                page.name;
        if (result == RunRefusal::NoRoomForWorking) {
          ++refused;
          continue;
        }
        ASSERT_EQ(result, RunRefusal::None) << run;
        ++printed;
        for (const SheetFault& fault : CheckSheets(recorder)) ADD_FAILURE() << run << ": " << DescribeSheetFault(fault);
        const auto copies = RedCopies(printer.Lines());
        ASSERT_EQ(copies.size(), 1u) << run;
        ASSERT_EQ(copies[0].size(), static_cast<std::size_t>(count)) << run;
        for (std::size_t k = 0; k < copies[0].size(); ++k, ++cells)
          check(copies[0][k], run + ", cell " + std::to_string(k + 1));
      }
  }
  std::cout << printed << " sheets printed (" << cells << " cells checked), " << refused << " refused\n";
  EXPECT_GT(printed, refused);
}

TEST(WorkingReadBack, EverySumAndDifferenceWorksOut) { SweepFamily(Family::AddSub, CheckAddSubCell); }
TEST(WorkingReadBack, EveryProductWorksOut) { SweepFamily(Family::Multiply, CheckProductCell); }
TEST(WorkingReadBack, EveryLongDivisionWorksOut) { SweepFamily(Family::Divide, CheckDivisionCell); }

struct GoldenCase {
  const char* name;
  int category;
  std::int32_t count;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class WorkingGoldenTrace : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(WorkingGoldenTrace, WholeRunMatchesTheGoldenTrace) {
  RecordingCanvas printer(kA4.width, kA4.height);
  ASSERT_EQ(RunWithWorking(printer, GetParam().category, GetParam().count), RunRefusal::None);
  test::ExpectGoldenTrace(printer, std::string("working_") + GetParam().name + ".trace");
}

INSTANTIATE_TEST_SUITE_P(Families, WorkingGoldenTrace,
                         ::testing::Values(GoldenCase{"addition", 6, 15}, GoldenCase{"subtraction", 24, 15},
                                           GoldenCase{"multiplication", 34, 12}, GoldenCase{"division", 49, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the option on, a sheet whose cells have no room for the working is refused, and one
// without the red copy is drawn as it is without the option.
TEST(Working, NeedsTheRedCopyAndRoomInTheCell) {
  // B5 at 85 dpi: the marks of 50 problems would be under the legible height, those of 10 are not.
  RecordingCanvas crowded(609, 860);
  EXPECT_EQ(RunWithWorking(crowded, 6, 50), RunRefusal::NoRoomForWorking);
  RecordingCanvas roomy(609, 860);
  EXPECT_EQ(RunWithWorking(roomy, 6, 10), RunRefusal::None);

  auto run = [](bool working) {
    RandomSource random(kSeed);
    auto ctx = std::make_unique<DrillContext>(random);
    ctx->request.working = working;
    RecordingCanvas printer(kA4.width, kA4.height);
    const DeviceBinding bound(*ctx, printer, &printer);
    EXPECT_EQ(CountButtonClick(*ctx, *FindCategory(24), 20, BuiltSheetLayouts()), RunRefusal::None);
    return printer.Text();
  };
  EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace dotdrill
