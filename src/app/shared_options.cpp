/*
 * Turns the text after --category or --limit into a category pointer or a flag in the request;
 * both functions return nullopt on success and the error wording otherwise.
 */
#include "app/shared_options.h"

#include <limits>
#include <utility>

#include "control/category_table.h"

namespace dotdrill {

std::optional<std::string> TakeCategory(const std::string& text, const Category*& category) {
  // The range reaches the 64-bit maximum, so 4294967297 still parses and is refused below as an
  // unknown category, not as a malformed number.
  const auto n = ParseInRange(text, 0, std::numeric_limits<std::int64_t>::max());
  if (!n) return "--category needs a non-negative integer, not '" + text + "'";
  // A number beyond int would wrap onto some other category's number.
  category = *n > std::numeric_limits<int>::max() ? nullptr : FindCategory(static_cast<int>(*n));
  if (!category) return "there is no category " + text + " (see dotdrill list)";
  return std::nullopt;
}

std::optional<std::string> TakeLimit(const std::string& text, RequestState& request) {
  const std::pair<std::string_view, bool RequestState::*> limits[] = {
      {"divisor-tenths", &RequestState::limit_divisor_tenths},
      {"quotient-tenths", &RequestState::limit_quotient_tenths},
      {"divisor-under-10", &RequestState::limit_divisor_below_ten},
      {"quotient-under-10", &RequestState::limit_quotient_below_ten},
      {"divisor-whole", &RequestState::limit_divisor_whole},
  };
  std::string names;
  for (const auto& [name, member] : limits) {
    if (name == text) {
      request.*member = true;
      return std::nullopt;
    }
    // Gathered until a match returns, so whenever the loop runs out the message names every limit
    // in the table.
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return "unknown limit '" + text + "' (the limits are " + names + ")";
}

}  // namespace dotdrill
