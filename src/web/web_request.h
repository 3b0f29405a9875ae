// A request of the web page: the values of the page's controls as one text of key=value pairs
// joined by '&' (category=11&count=10&form=column&answers=1&limit=divisor-tenths&seed=5&paper=A4),
// read into the request state, the category, the count, the seed and the page it is laid out on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/category_table.h"
#include "context/request_state.h"
#include "control/print_run.h"

namespace dotdrill::web {

struct WebRequest {
  const Category* category = nullptr;
  std::int32_t count = 0;
  RequestState request;  // the forms, answers, header, sheets and limits; the rest as on a fresh start
  std::uint64_t seed = 0;
  RunPage page;          // the printable area in device pixels
  std::int32_t margin = 0;  // device pixels of white on each side of it: the paper is page + 2 margin
};

// The sheets are laid out at the native default resolution.
inline constexpr std::int32_t kWebDpi = 600;

// The printable area of a paper ("A4", "B5", "B4", "A3", "letter", any case) at kWebDpi, sideways
// when `landscape`: the paper's defined size in device pixels, rounded down; nothing for an
// unknown paper.
std::optional<RunPage> PaperPage(std::string_view paper, bool landscape);

struct ReadRequest {
  std::optional<WebRequest> request;
  std::string error;  // why the text is not a request, when it is not
};

// Reads `text`. Missing keys keep a fresh start's values (column form, no answers, one sheet,
// A4 portrait, seed 0), and a paper keeps the PDF's default margin (margin=MM sets another; a
// page given in pixels has none); a count must be one the category's buttons offer or one its form has a
// grid for, as on the command line.
ReadRequest ParseRequest(std::string_view text);

}  // namespace dotdrill::web
