// The options of `dotdrill print`: what they are read into, their declaration (the parsing, the
// usage errors of a bad value and the help all come from it), and the checks of the options
// together: outputs that exclude each other, a trace that would land on an output, a count the
// category has no grid for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/option_declarations.h"
#include "context/request_state.h"
#include "platform/qt/page_setup.h"

namespace dotdrill {

struct Category;

// The file written when no output is named, in the current directory.
inline constexpr const char* kDefaultPrintOutput = "dotdrill-sheets.pdf";

// The bounds of the options besides the sheets (kMaxSheets): at most 999 copies of each document on
// a printer, a resolution of 1 to 2400 dots per inch, a page side of 1 to 40000 device pixels, and PNG pages of at most
// 200 million pixels (A4 at 1200 dpi fits, A3 does not), so that no run allocates gigabytes.
inline constexpr std::int64_t kMaxCopies = 999;
inline constexpr std::int64_t kMaxDpi = 2400;
inline constexpr std::int64_t kMaxPageSide = 40000;
inline constexpr std::int64_t kMaxPngPixels = 200'000'000;
// The largest PDF page side PDF readers open: 200 inches (14,400 points).
inline constexpr std::int64_t kMaxPdfPageInches = 200;

enum class Form { Column, Horizontal, Collection };

// "column", "horizontal" or "collection", as --form names it.
std::string_view FormName(Form form);

struct PrintOptions {
  const Category* category = nullptr;
  std::optional<std::int32_t> count;
  Form form = Form::Column;
  bool answers = false;
  bool answer_sheet = false;
  bool red_answers = false;
  bool working = false;
  std::int32_t sheets = 1;
  std::int32_t copies = 1;
  RequestState request;  // the division limits
  std::optional<std::uint64_t> seed;
  HeaderKind header = HeaderKind::Name;
  std::optional<std::string> output, png, printer, trace;
  // A PDF file or PNG pages keep a margin every printer can print within, unless --margin says.
  qt::PageSetup page = [] {
    qt::PageSetup p;
    p.margin_mm = kDefaultMarginMm;
    return p;
  }();
  bool dpi_given = false;
  bool paper_given = false;
  bool margin_given = false;
};

const CommandDeclaration<PrintOptions>& PrintDeclaration();

// The usage error of options that do not go together, or that a print needs and were not given.
std::optional<std::string> CheckOptions(const PrintOptions& o);

// The trace must not land where the run writes otherwise; the usage error, if it would.
std::optional<std::string> CollisionError(const PrintOptions& o);

// The count error for `count`, or nothing when the category's buttons offer it or the print
// control has a grid for it in the chosen form.
std::optional<std::string> CountError(const Category& c, std::int32_t count, Form form);

}  // namespace dotdrill
