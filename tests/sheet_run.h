// Test support for the sheet layouts: a fresh context on a recording canvas with a seeded
// random source and a small hand-filled store, and helpers that cut the recorded trace into
// documents and cells and fold each triple-stroked picture into one line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "context/drill_context.h"
#include "generators/fill_steps.h"
#include "platform/recording_canvas.h"

namespace dotdrill::test {

// An addition or subtraction as the generators write it (answer and length computation).
struct AddSub {
  std::int32_t operand1;
  std::int32_t operand2;
  std::int32_t opcode = kAdd;
};

// The layout fields that a multiplication category writes into every one of its problems.
struct MultiplyShape {
  std::int32_t int_digits;
  std::int32_t frac_digits;
  std::int32_t digit_count;
  std::int32_t horiz_length;
};
inline constexpr MultiplyShape kTenthsByTenths{1, 1, 2, 25};          // □.□ × □.□
inline constexpr MultiplyShape kTenthsByHundredths{1, 2, 3, 28};      // □.□ × □.□□
inline constexpr MultiplyShape kHundredthsByHundredths{1, 2, 3, 31};  // □.□□ × □.□□
inline constexpr MultiplyShape kTwoIntegerPlaces{2, 2, 4, 37};        // □□.□□ × □□.□□

// A multiplication as the generators write it: factors in hundredths, the product in
// ten-thousandths, the layout fields of its category.
struct Multiply {
  std::int32_t operand1;
  std::int32_t operand2;
  MultiplyShape shape = kTenthsByHundredths;
};

// A run of one sheet layout on the worked examples' page: printable area 4800 x 6800, 5 rows of 4,
// one sheet, and the 4 lines per problem that every addition category sets.
class SheetRun {
 public:
  explicit SheetRun(std::int32_t page_width = 4800, std::int32_t page_height = 6800, std::uint64_t seed = 7)
      : random_(seed), ctx_(std::make_unique<DrillContext>(random_)), canvas_(page_width, page_height) {
    ctx_->canvas = &canvas_;
    ctx_->trace = &canvas_;
    RequestState& r = ctx_->request;
    r.family = Family::AddSub;
    r.rows = 5;
    r.columns = 4;
    r.lines_per_problem = 4;
    r.sheets = 1;
  }

  DrillContext& ctx() { return *ctx_; }
  RequestState& request() { return ctx_->request; }
  const LayoutState& layout() const { return ctx_->layout; }
  RecordingCanvas& canvas() { return canvas_; }

  // Fills the store with `problems` in this order, unshuffled, so that the first cell of the
  // first sheet takes problems[0].
  void Fill(const std::vector<AddSub>& problems) {
    const GeneratorArgs args(ctx_->store, ctx_->request);
    BeginFill(args, Family::AddSub, ctx_->request.lines_per_problem);
    for (const AddSub& p : problems) AddAddSub(args, p.operand1, p.operand2, p.opcode);
    ctx_->store.cursor = 0;
  }

  // The same for multiplications; the family becomes multiplication, lines_per_problem stays.
  void FillMultiply(const std::vector<Multiply>& problems) {
    const GeneratorArgs args(ctx_->store, ctx_->request);
    BeginFill(args, Family::Multiply, ctx_->request.lines_per_problem);
    for (const Multiply& m : problems) {
      Problem p;
      p.operand1 = m.operand1;
      p.operand2 = m.operand2;
      p.op_code = kMultiply;
      p.answer = m.operand1 * m.operand2;
      p.int_digits = m.shape.int_digits;
      p.frac_digits = m.shape.frac_digits;
      p.digit_count = m.shape.digit_count;
      p.horiz_length = m.shape.horiz_length;
      AddRecord(args, p);
    }
    ctx_->store.cursor = 0;
  }

  const std::vector<std::string>& Lines() const { return canvas_.Lines(); }

 private:
  RandomSource random_;
  std::unique_ptr<DrillContext> ctx_;
  RecordingCanvas canvas_;
};

inline bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The lines of each document, without its "begin" and "end".
inline std::vector<std::vector<std::string>> Documents(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> docs;
  bool open = false;
  for (const std::string& line : lines) {
    if (line == "begin") {
      docs.emplace_back();
      open = true;
    } else if (line == "end") {
      open = false;
    } else if (open) {
      docs.back().push_back(line);
    }
  }
  return docs;
}

// The lines of a document before its first problem: the header.
inline std::vector<std::string> HeaderLines(const std::vector<std::string>& doc) {
  std::vector<std::string> out;
  for (const std::string& line : doc) {
    if (StartsWith(line, "problem ")) break;
    out.push_back(line);
  }
  return out;
}

// The lines drawn for cell `number` (from 1, in walk order): from its "problem" line to the next
// one, without the "shuffle" of the next cell's advance. The last cell of a page also gets the
// answers that follow it.
inline std::vector<std::string> CellLines(const std::vector<std::string>& doc, int number) {
  std::vector<std::string> out;
  int seen = 0;
  for (const std::string& line : doc) {
    if (StartsWith(line, "problem ")) {
      ++seen;
      continue;
    }
    if (seen > number) break;
    if (seen == number && line != "shuffle") out.push_back(line);
  }
  return out;
}

// The lines after the last line starting with `marker` (the answers after the last cell's rule).
inline std::vector<std::string> LinesAfterLast(const std::vector<std::string>& doc, const std::string& marker) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < doc.size(); ++i)
    if (StartsWith(doc[i], marker)) start = i + 1;
  return {doc.begin() + static_cast<std::ptrdiff_t>(start), doc.end()};
}

// A line of the trace with every run of identical "draw" lines taken as one: a picture's line
// without its "draw " and the number of times it was drawn in a row; any other line as it is.
struct FoldedLine {
  std::string text;
  std::size_t times = 1;
  bool picture = false;
};

inline std::vector<FoldedLine> FoldDraws(const std::vector<std::string>& lines) {
  std::vector<FoldedLine> out;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i + 1;
    if (!StartsWith(lines[i], "draw ")) {
      out.push_back({lines[i], 1, false});
    } else {
      while (j < lines.size() && lines[j] == lines[i]) ++j;
      out.push_back({lines[i].substr(5), j - i, true});
    }
    i = j;
  }
  return out;
}

// The picture name of a folded picture line: "digit0" of "digit0 638 900 757 1068".
inline std::string PictureName(const FoldedLine& line) { return line.text.substr(0, line.text.find(' ')); }

// Folds every picture drawn three times in a row into one line "picture left top right bottom"
// (the "draw" dropped) and keeps pen and line lines as they are; a picture drawn any other
// number of times is a test failure.
inline std::vector<std::string> Strokes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const FoldedLine& line : FoldDraws(lines)) {
    if (line.picture) {
      EXPECT_EQ(line.times, 3u) << "not triple-stroked: " << line.text;
    }
    out.push_back(line.text);
  }
  return out;
}

// Only the folded pictures of `lines`: what Strokes() gives for the "draw" lines.
inline std::vector<std::string> Pictures(const std::vector<std::string>& lines) {
  std::vector<std::string> draws;
  for (const std::string& line : lines)
    if (StartsWith(line, "draw ")) draws.push_back(line);
  return Strokes(draws);
}

// The numbers of a folded line: "digit0 638 900 757 1068" gives 638, 900, 757, 1068.
inline std::vector<std::int32_t> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::vector<std::int32_t> out;
  std::int32_t v;
  while (in >> v) out.push_back(v);
  return out;
}

// The problem lines of the trace as (index, operand1) pairs, in order.
inline std::vector<std::pair<std::int32_t, std::int32_t>> ProblemsTaken(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (const std::string& line : lines) {
    if (!StartsWith(line, "problem ")) continue;
    const std::vector<std::int32_t> v = Numbers(line);
    out.emplace_back(v[0], v[1]);
  }
  return out;
}

// A row of a table of first cells: a named problem and the strokes of the first cell it fills.
template <class P>
struct FirstCellCase {
  const char* name;
  P problem;
  std::vector<std::string> strokes;
};
template <class P>
void PrintTo(const FirstCellCase<P>& c, std::ostream* os) {
  *os << c.name;
}

// The fixture of a sheet layout's tests: a fresh run and Run(), which prints it with `print`
// and returns the recorded documents.
template <void (*print)(DrillContext&)>
class SheetLayoutTest : public ::testing::Test {
 protected:
  std::vector<std::vector<std::string>> Run() {
    print(run_.ctx());
    return Documents(run_.Lines());
  }
  SheetRun run_;
};

// The addition/subtraction sheets' fixture: answers on the sheet, the rest as a fresh start
// (5 rows of 4 on a page of 4800 x 6800).
template <void (*print)(DrillContext&)>
class AddSubSheetTest : public SheetLayoutTest<print> {
 protected:
  AddSubSheetTest() { this->run_.request().answers_on_sheet = true; }
};

// The multiplication sheets' worked example: 1.2 × 0.35 first, then eleven more problems of the
// same shape, so that a sheet of 12 takes no problem twice.
inline std::vector<Multiply> MultiplyWorkedExampleStore() {
  std::vector<Multiply> problems = {{120, 35}};
  for (int i = 1; i <= 11; ++i) problems.push_back({100 + 10 * i, 5 * i});
  return problems;
}

// The multiplication sheets' fixture: the worked example's sheet, a page 4800 x 6800, 4 rows
// of 3, 6 lines a problem.
template <void (*print)(DrillContext&)>
class MultiplySheetTest : public SheetLayoutTest<print> {
 protected:
  MultiplySheetTest() {
    this->run_.request().rows = 4;
    this->run_.request().columns = 3;
    this->run_.request().lines_per_problem = 6;
  }
};

}  // namespace dotdrill::test
