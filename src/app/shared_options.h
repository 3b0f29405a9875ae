// The options several commands share (--category, --seed, --limit), declared once so that their
// help and the wording of a bad value are the same in every command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/option_declarations.h"
#include "context/request_state.h"

namespace dotdrill {

struct Category;

// --category N: a category of `dotdrill list`.
std::optional<std::string> TakeCategory(const std::string& text, const Category*& category);
inline constexpr std::string_view kCategoryHelp = "the category picture's number (see `dotdrill list`)";
template <typename Options>
Option<Options> CategoryOption(const Category* Options::*member) {
  return {{"category", "N", kCategoryHelp},
          [member](Options& o, const std::string& text) { return TakeCategory(text, o.*member); }};
}

// --seed S: the seed of the random source.
inline constexpr std::int64_t kMaxSeed = INT64_MAX;
template <typename Options>
Option<Options> SeedOption(std::optional<std::uint64_t> Options::*member) {
  return Integer("seed", "S", 0, kMaxSeed,
                 "seed of the random source (0 to 9223372036854775807), to reproduce a run;\n"
                 "without it the source is seeded from the clock",
                 member);
}

// --limit L, repeatable: a division limit by its name.
std::optional<std::string> TakeLimit(const std::string& text, RequestState& request);
inline constexpr std::string_view kLimitHelp =
    "a division limit, repeatable: divisor-tenths, quotient-tenths,\n"
    "divisor-under-10, quotient-under-10, divisor-whole";
template <typename Options>
Option<Options> LimitOption(RequestState Options::*member) {
  return {{"limit", "L", kLimitHelp},
          [member](Options& o, const std::string& text) { return TakeLimit(text, o.*member); }};
}

}  // namespace dotdrill
