/*
 * Parses integer option values strictly and words the usage errors that the header's Integer and
 * Choice options return for a bad value.
 */
#include "app/option_declarations.h"

#include <charconv>

namespace dotdrill {

std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first non-digit, so "12x" yields 12 and only ptr != end rejects it; a
  // number too big for 64 bits shows in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

std::string RangeMessage(std::string_view option, std::int64_t low, std::int64_t high, std::string_view text) {
  return std::string(option) + " needs an integer from " + std::to_string(low) + " to " + std::to_string(high) +
         ", not '" + std::string(text) + "'";
}

std::string ChoiceMessage(std::string_view option, const std::vector<std::string_view>& names, std::string_view text) {
  std::string listed;
  // Testing for the first name before the last leaves a single name without a separator; three
  // give "a, b or c".
  for (std::size_t i = 0; i < names.size(); ++i)
    listed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
  return std::string(option) + " is " + listed + ", not '" + std::string(text) + "'";
}

}  // namespace dotdrill
