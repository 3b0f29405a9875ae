// Test support for the working (途中の式) of the red copy: the cells of a red copy read back from
// its trace, each as the pictures printed in black, the red pictures (each once, although drawn
// three times) and the red strokes, so that a test can redo the arithmetic from what was drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dotdrill::test {

struct TracedPicture {
  std::string name;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t CentreX() const { return (left + right) / 2; }
  std::int32_t Height() const { return bottom - top; }
  bool IsDigit() const { return name.size() == 6 && name.rfind("digit", 0) == 0; }
  int Digit() const { return name[5] - '0'; }
};

// A straight stroke from (x0, y0) to (x1, y1).
struct TracedStroke {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Horizontal() const { return y0 == y1; }
};

struct TracedCell {
  std::vector<TracedPicture> black;
  std::vector<TracedPicture> red;
  std::vector<TracedStroke> black_strokes;
  std::vector<TracedStroke> red_strokes;
};

inline std::optional<TracedPicture> ParsePicture(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  TracedPicture p;
  if (!(in >> word) || word != "draw" || !(in >> p.name >> p.left >> p.top >> p.right >> p.bottom)) return {};
  return p;
}

// The cells of one red-copy document (its lines without begin and end): a cell's black part runs
// from the end of the previous cell's red to the next red ink, its red part to the black ink after
// it. The header's pictures go to the first cell's black part.
inline std::vector<TracedCell> RedCopyCells(const std::vector<std::string>& doc) {
  std::vector<TracedCell> cells(1);
  bool red = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> pen;
  for (const std::string& line : doc) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "color") {
      const bool now_red = line != "color 0 0 0";
      if (!now_red && red) cells.emplace_back();
      red = now_red;
      continue;
    }
    if (word == "moveto") {
      std::int32_t x, y;
      in >> x >> y;
      pen = {x, y};
      continue;
    }
    if (word == "lineto" && pen) {
      std::int32_t x, y;
      in >> x >> y;
      (red ? cells.back().red_strokes : cells.back().black_strokes).push_back({pen->first, pen->second, x, y});
      pen = {x, y};
      continue;
    }
    const std::optional<TracedPicture> p = ParsePicture(line);
    if (!p) continue;
    std::vector<TracedPicture>& into = red ? cells.back().red : cells.back().black;
    const bool repeat = std::any_of(into.begin(), into.end(), [&](const TracedPicture& e) {
      return e.name == p->name && e.left == p->left && e.top == p->top && e.right == p->right;
    });
    if (!repeat) into.push_back(*p);
  }
  if (cells.back().red.empty()) cells.pop_back();
  return cells;
}

// The pictures of `pictures` whose top is `top`, left to right.
inline std::vector<TracedPicture> Row(const std::vector<TracedPicture>& pictures, std::int32_t top) {
  std::vector<TracedPicture> row;
  for (const TracedPicture& p : pictures)
    if (p.top == top) row.push_back(p);
  std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  return row;
}

// The distinct tops of the digit pictures of `pictures`, top first.
inline std::vector<std::int32_t> DigitRowTops(const std::vector<TracedPicture>& pictures) {
  std::vector<std::int32_t> tops;
  for (const TracedPicture& p : pictures)
    if (p.IsDigit() && std::find(tops.begin(), tops.end(), p.top) == tops.end()) tops.push_back(p.top);
  std::sort(tops.begin(), tops.end());
  return tops;
}

// The digits of a row as one whole number, its point ignored.
inline std::int64_t RowDigits(const std::vector<TracedPicture>& row) {
  std::int64_t v = 0;
  for (const TracedPicture& p : row)
    if (p.IsDigit()) v = v * 10 + p.Digit();
  return v;
}

// The index in `columns` (centres, left to right) of the column whose centre is within `slack`
// of x, or -1.
inline int ColumnAt(const std::vector<std::int32_t>& columns, std::int32_t x, std::int32_t slack) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (std::abs(columns[i] - x) <= slack) return static_cast<int>(i);
  return -1;
}

}  // namespace dotdrill::test
