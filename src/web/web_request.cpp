/*
 * Turns the page's key=value text into a WebRequest, or into a reason for refusing it.
 * ParseRequest walks the pairs once, checks each value through the small readers above it and
 * stops at the first bad one. Whatever depends on several keys waits until the loop is over:
 * whether the count fits the category and form, and which page results from paper, orientation,
 * margin or pixels. The keys may therefore come in any order, and a repeated key takes its last
 * value.
 */
#include "web/web_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "control/limit_names.h"
#include "control/print_control.h"
#include "platform/paper_margin.h"

namespace dotdrill::web {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A whole decimal number in [low, high], nothing else.
template <typename T>
std::optional<T> Number(std::string_view text, T low, T high) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing the end pointer rejects trailing characters, so "12x" fails although 12 was read.
  // Empty text and numbers too large for T fail through ec, and from_chars accepts neither a
  // leading space nor a plus sign.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Empty text counts as off, so a bare key such as "answers" switches its option off. The words are
// matched in lower case only; anything else gives no value, which the caller reports as bad.
std::optional<bool> Flag(std::string_view text) {
  if (text == "1" || text == "on" || text == "yes" || text == "true") return true;
  if (text == "0" || text == "off" || text == "no" || text == "false" || text.empty()) return false;
  return std::nullopt;
}

// Whether the category offers `count` on a button, or its family has a grid of `count` in the form.
bool CountOffered(const Category& c, std::int32_t count, const RequestState& r) {
  for (const CountButton& b : c.buttons)
    if (b.count == count) return true;
  const Family family = FamilyOf(c);
  // The column and horizontal forms share FormGrid; only the collection form has its own lookup. A
  // count found on a button was already accepted above, whatever the form.
  return r.collection_form ? CollectionGrid(family, count).has_value() : FormGrid(family, count).has_value();
}

ReadRequest Refuse(std::string why) { return ReadRequest{std::nullopt, std::move(why)}; }

}  // namespace

std::optional<RunPage> PaperPage(std::string_view paper, bool landscape) {
  struct Paper {
    std::string_view name;
    double width, height;  // in the paper's defining unit
    double per_inch;       // that unit's count per inch
  };
  constexpr Paper kPapers[] = {
      {"A4", 210, 297, 25.4}, {"B5", 182, 257, 25.4}, {"B4", 257, 364, 25.4},
      {"A3", 297, 420, 25.4}, {"letter", 8.5, 11, 1},
  };
  for (const Paper& p : kPapers) {
    if (!SameIgnoringCase(p.name, paper)) continue;
    // The conversion cuts off the fraction: A4 is 210 * 600 / 25.4 = 4960.6 by 7015.7, giving 4960
    // x 7015, and letter gives 5100 x 6600. Sides are swapped only afterwards, so landscape has
    // the same two numbers.
    RunPage page{std::int32_t(p.width * kWebDpi / p.per_inch), std::int32_t(p.height * kWebDpi / p.per_inch)};
    if (landscape) std::swap(page.width, page.height);
    return page;
  }
  return std::nullopt;
}

ReadRequest ParseRequest(std::string_view text) {
  WebRequest w;
  RequestState& r = w.request;
  std::optional<std::int32_t> count;
  std::string paper = "A4";
  bool landscape = false;
  std::optional<RunPage> pixels;
  std::int32_t margin_mm = kDefaultMarginMm;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    // Without a further '&' the rest becomes empty, which ends the loop after this pair.
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string_view key = pair.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    const std::string quoted = std::string(key) + "=" + std::string(value);
    // Writes the option only when the value is readable, and returns whether it was.
    auto flag = [&](bool& member) {
      const auto on = Flag(value);
      if (on) member = *on;
      return on.has_value();
    };
    bool good = true;
    if (key == "category") {
      const auto n = Number<int>(value, 0, std::numeric_limits<int>::max());
      w.category = n ? FindCategory(*n) : nullptr;
      if (!w.category) return Refuse("there is no category " + std::string(value));
    } else if (key == "count") {
      count = Number<std::int32_t>(value, 0, std::numeric_limits<std::int32_t>::max());
      good = count.has_value();
    } else if (key == "form") {
      good = value == "column" || value == "horizontal" || value == "collection";
      r.column_form = value == "column";
      r.horizontal_form = value == "horizontal";
      r.collection_form = value == "collection";
    } else if (key == "answers") {
      good = flag(r.answers_on_sheet);
    } else if (key == "answer_sheet") {
      good = flag(r.separate_answer_sheet);
    } else if (key == "red_answers") {
      good = flag(r.red_answers);
    } else if (key == "working") {
      good = flag(r.working);
    } else if (key == "header") {
      good = value == "name" || value == "full";
      r.header = value == "full" ? HeaderKind::Full : HeaderKind::Name;
    } else if (key == "sheets") {
      const auto n = Number<std::int32_t>(value, 0, kMaxSheets);
      good = n.has_value();
      if (n) r.sheets = *n;
    } else if (key == "limit") {
      good = SetLimitByName(value, r);
    } else if (key == "seed") {
      const auto n = Number<std::uint64_t>(value, 0, std::uint64_t(std::numeric_limits<std::int64_t>::max()));
      good = n.has_value();
      if (n) w.seed = *n;
    } else if (key == "paper") {
      paper = std::string(value);
      // Only the name is tested here, as landscape may still follow; the size is computed after
      // the loop.
      good = PaperPage(paper, false).has_value();
    } else if (key == "landscape") {
      good = flag(landscape);
    } else if (key == "margin") {
      const auto n = Number<std::int32_t>(value, 0, kMaxMarginMm);
      good = n.has_value();
      if (n) margin_mm = *n;
    } else if (key == "page") {
      const std::size_t x = value.find('x');
      // For "4000x6000" this reads 4000, and the part after the first 'x' gives the height. With
      // no 'x' the height stays empty and the value is refused, as it is for "10x20x30".
      const auto width = Number<std::int32_t>(value.substr(0, x), 1, 40000);
      const auto height = x == std::string_view::npos ? std::nullopt : Number<std::int32_t>(value.substr(x + 1), 1, 40000);
      good = width && height;
      if (good) pixels = RunPage{*width, *height};
    } else {
      return Refuse("unknown key " + std::string(key));
    }
    if (!good) return Refuse("bad value " + quoted);
  }
  if (!w.category) return Refuse("the request names no category");
  if (!count) return Refuse("the request gives no count");
  // Checked only now because the form, which decides the grids, may come after the count.
  if (!CountOffered(*w.category, *count, r))
    return Refuse("category " + std::to_string(w.category->number) + " has no count " + std::to_string(*count));
  w.count = *count;
  // A page in pixels overrides paper, landscape and margin, wherever they stand in the text, and
  // w.margin stays 0.
  if (pixels) {
    w.page = *pixels;
  } else {
    // The sheet is laid out on the paper less the margin, as a PDF of that paper lays it out.
    const RunPage whole = *PaperPage(paper, landscape);
    w.margin = MarginPixels(margin_mm, kWebDpi);
    // The margin comes off both sides: 100 pixels turn 4960 x 7015 into 4760 x 6815. A margin of
    // more than half a side gives 0 rather than a negative size.
    w.page = RunPage{std::max(0, whole.width - 2 * w.margin), std::max(0, whole.height - 2 * w.margin)};
  }
  return ReadRequest{w, {}};
}

}  // namespace dotdrill::web
