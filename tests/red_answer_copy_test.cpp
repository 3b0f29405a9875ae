// The red answer copy of every sheet layout, from the count button's chain on generated
// problems: the run's trace against a golden file, and every red answer read back from the
// trace (its digits and point by picture and position) against the answer of the problem drawn
// in its cell. Refresh the golden files with make rebaseline and
// look at each as a PNG (dotdrill print ... --red-answers --png DIR) before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "control/category_table.h"
#include "control/request_chain.h"
#include "golden_trace.h"
#include "platform/recording_canvas.h"
#include "platform/sheet_check.h"
#include "sheets/sheet_layouts.h"

namespace dotdrill {
namespace {

enum class Form { Column, Horizontal, Collection };

struct RedCase {
  const char* name;
  int category;
  Form form;
  std::int32_t count;
  bool landscape;
  int fraction_places;  // of the category's answers: 2 for sums and quotients, 4 for products
  bool last_digit_under_problem = false;  // a column form: the answer's last digit in the problem's last column
};
void PrintTo(const RedCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint64_t kSeed = 1801;
constexpr std::int32_t kA4Width = 4961, kA4Height = 7016;

// One picture of the trace.
struct Drawn {
  std::string picture;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

std::optional<Drawn> ParseDraw(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Drawn d;
  if (!(in >> word) || word != "draw" || !(in >> d.picture >> d.left >> d.top >> d.right >> d.bottom)) return {};
  return d;
}

// The value a row of digit and point pictures shows, read left to right, in units of
// 10^-fraction_places; nothing when the row is empty, has two points or non-digits.
std::optional<std::int64_t> ReadValue(std::vector<Drawn> row, int fraction_places) {
  if (row.empty()) return {};
  std::sort(row.begin(), row.end(), [](const Drawn& a, const Drawn& b) { return a.left < b.left; });
  std::int64_t whole = 0, fraction = 0;
  int decimals = -1;
  for (const Drawn& d : row) {
    if (d.picture == "point") {
      if (decimals >= 0) return {};
      decimals = 0;
      continue;
    }
    if (d.picture.size() != 6 || d.picture.rfind("digit", 0) != 0) return {};
    const int digit = d.picture[5] - '0';
    if (decimals < 0) {
      whole = whole * 10 + digit;
    } else {
      fraction = fraction * 10 + digit;
      ++decimals;
    }
  }
  if (decimals > fraction_places) {
    // Trailing places of the written algorithm beyond the scale must be zeros.
    for (; decimals > fraction_places; --decimals) {
      if (fraction % 10 != 0) return {};
      fraction /= 10;
    }
  }
  std::int64_t scale = 1;
  for (int i = 0; i < fraction_places; ++i) scale *= 10;
  std::int64_t frac_scale = 1;
  for (int i = 0; i < std::max(decimals, 0); ++i) frac_scale *= 10;
  return whole * scale + fraction * (scale / frac_scale);
}

// What a red answer of one cell shows: the value before あまり and the remainder after it.
struct RedAnswer {
  std::vector<Drawn> value;
  std::vector<Drawn> remainder;
  bool has_remainder_word = false;
  std::vector<Drawn> black;  // the cell's printed pictures, drawn right before its answer
};

// The red answers of one document, in drawing order; each picture counted once although it is
// drawn three times.
std::vector<RedAnswer> RedAnswers(const std::vector<std::string>& doc) {
  std::vector<RedAnswer> answers;
  std::vector<Drawn> black;
  bool red = false;
  for (const std::string& line : doc) {
    if (line.rfind("color ", 0) == 0) {
      red = line != "color 0 0 0";
      if (red) {
        answers.emplace_back();
        answers.back().black = black;
      }
      black.clear();
      continue;
    }
    const std::optional<Drawn> d = ParseDraw(line);
    if (!d) continue;
    if (!red) {
      black.push_back(*d);
      continue;
    }
    RedAnswer& a = answers.back();
    std::vector<Drawn>& into = a.has_remainder_word ? a.remainder : a.value;
    if (d->picture == "amari") {
      a.has_remainder_word = true;
    } else if (d->picture != "equals") {
      const bool repeat = std::any_of(into.begin(), into.end(), [&](const Drawn& e) {
        return e.picture == d->picture && e.left == d->left && e.top == d->top;
      });
      if (!repeat) into.push_back(*d);
    }
  }
  return answers;
}

std::vector<std::vector<std::string>> SplitDocuments(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> docs;
  for (const std::string& line : lines) {
    if (line == "begin") docs.emplace_back();
    else if (!docs.empty() && line != "end") docs.back().push_back(line);
  }
  return docs;
}

// The problems of the run in the order the cells took them.
std::vector<std::vector<std::int32_t>> TakenProblems(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::int32_t>> problems;
  for (const std::string& line : lines) {
    if (line.rfind("problem ", 0) != 0) continue;
    std::istringstream in(line.substr(8));
    std::int32_t index = 0;
    in >> index;
    std::vector<std::int32_t> fields(9);
    for (std::int32_t& f : fields) in >> f;
    problems.push_back(fields);
  }
  return problems;
}

class RedAnswerCopyTest : public ::testing::TestWithParam<RedCase> {
 protected:
  // Runs the case's count button with the red copy on an A4 page at 600 dpi, two sheets.
  void Run(RecordingCanvas& printer, bool answers_on_sheet) {
    const RedCase& c = GetParam();
    RandomSource random(kSeed);
    auto ctx = std::make_unique<DrillContext>(random);
    RequestState& r = ctx->request;
    r.column_form = c.form == Form::Column;
    r.horizontal_form = c.form == Form::Horizontal;
    r.collection_form = c.form == Form::Collection;
    r.answers_on_sheet = answers_on_sheet;
    r.red_answers = true;
    r.sheets = 2;
    const DeviceBinding bound(*ctx, printer, &printer);
    ASSERT_EQ(CountButtonClick(*ctx, *FindCategory(c.category), c.count, BuiltSheetLayouts()), RunRefusal::None);
  }
};

TEST_P(RedAnswerCopyTest, WholeRunMatchesTheGoldenTrace) {
  const RedCase& c = GetParam();
  RecordingCanvas printer(c.landscape ? kA4Height : kA4Width, c.landscape ? kA4Width : kA4Height);
  Run(printer, /*answers_on_sheet=*/true);
  test::ExpectGoldenTrace(printer, std::string("red_") + c.name + ".trace");
}

// Every cell of each red copy shows its problem's answer (and, with あまり, its remainder), the
// copy draws the sheet's own pictures in black, and nothing covers anything.
TEST_P(RedAnswerCopyTest, RedAnswersReadBackAsTheStoresAnswers) {
  const RedCase& c = GetParam();
  const std::int32_t w = c.landscape ? kA4Height : kA4Width, h = c.landscape ? kA4Width : kA4Height;
  SheetRecorder recorder(w, h);
  RecordingCanvas front(recorder);
  Run(front, /*answers_on_sheet=*/false);
  for (const SheetFault& fault : CheckSheets(recorder)) ADD_FAILURE() << DescribeSheetFault(fault);

  const auto docs = SplitDocuments(front.Lines());
  ASSERT_EQ(docs.size(), 4u) << "two sheets, each followed by its red copy";
  const auto problems = TakenProblems(front.Lines());
  std::size_t next = 0;
  for (int sheet = 0; sheet < 2; ++sheet) {
    const auto& printed = docs[2 * sheet];
    const auto& copy = docs[2 * sheet + 1];
    EXPECT_TRUE(RedAnswers(printed).empty()) << "the sheet itself has no red";
    const std::vector<RedAnswer> answers = RedAnswers(copy);
    ASSERT_FALSE(answers.empty());
    for (std::size_t k = 0; k < answers.size(); ++k, ++next) {
      ASSERT_LT(next, problems.size());
      const std::vector<std::int32_t>& p = problems[next];
      const RedAnswer& a = answers[k];
      SCOPED_TRACE("sheet " + std::to_string(sheet + 1) + ", cell " + std::to_string(k + 1));
      EXPECT_EQ(ReadValue(a.value, c.fraction_places), std::optional<std::int64_t>(p[3]));
      if (a.has_remainder_word) {
        EXPECT_EQ(ReadValue(a.remainder, 4), std::optional<std::int64_t>(p[7]));
      }
      // Every red picture is on one line.
      for (const Drawn& d : a.value) EXPECT_EQ(d.top, a.value.front().top);
      if (c.last_digit_under_problem) {
        auto rightmost_digit = [](const std::vector<Drawn>& pictures) {
          std::int32_t left = -1;
          for (const Drawn& d : pictures)
            if (d.picture.rfind("digit", 0) == 0) left = std::max(left, d.left);
          return left;
        };
        EXPECT_EQ(rightmost_digit(a.value), rightmost_digit(a.black));
      }
    }
  }
  EXPECT_EQ(next, problems.size()) << "one red answer per problem drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedAnswerCopyTest,
    ::testing::Values(RedCase{"addsub_column", 5, Form::Column, 20, false, 2, true},
                      RedCase{"addsub_horizontal", 18, Form::Horizontal, 15, false, 2},
                      RedCase{"multiply_column", 37, Form::Column, 12, false, 4, true},
                      RedCase{"multiply_horizontal", 33, Form::Horizontal, 12, true, 4},
                      RedCase{"collection", 26, Form::Collection, 20, false, 2},
                      RedCase{"divide_column", 49, Form::Column, 6, false, 2},
                      RedCase{"divide_horizontal", 48, Form::Horizontal, 9, false, 2},
                      RedCase{"divide_collection", 47, Form::Collection, 20, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill
