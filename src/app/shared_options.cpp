#include "app/shared_options.h"

#include <limits>
#include <utility>

#include "control/category_table.h"
#include "control/limit_names.h"

namespace dotdrill {

std::optional<std::string> TakeCategory(const std::string& text, const Category*& category) {
  const auto n = ParseInRange(text, 0, std::numeric_limits<std::int64_t>::max());
  if (!n) return "--category needs a non-negative integer, not '" + text + "'";
  // A number beyond int would wrap onto some other category's number.
  category = *n > std::numeric_limits<int>::max() ? nullptr : FindCategory(static_cast<int>(*n));
  if (!category) return "there is no category " + text + " (see dotdrill list)";
  return std::nullopt;
}

std::optional<std::string> TakeLimit(const std::string& text, RequestState& request) {
  if (SetLimitByName(text, request)) return std::nullopt;
  std::string names;
  for (const LimitName& limit : LimitNames()) names += (names.empty() ? "" : ", ") + std::string(limit.name);
  return "unknown limit '" + text + "' (the limits are " + names + ")";
}

}  // namespace dotdrill
