#include "app/command_args.h"

#include <charconv>
#include <ostream>
#include <utility>

#include "app/command_line.h"

namespace dotdrill {

bool IsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high) {
  const auto n = ParseInt(text);
  if (!n || *n < low || *n > high) return std::nullopt;
  return n;
}

std::string RangeMessage(std::string_view option, std::int64_t low, std::int64_t high, std::string_view text) {
  return std::string(option) + " needs an integer from " + std::to_string(low) + " to " + std::to_string(high) +
         ", not '" + std::string(text) + "'";
}

bool SetLimit(RequestState& r, std::string_view name) {
  const std::pair<std::string_view, bool RequestState::*> limits[] = {
      {"divisor-tenths", &RequestState::limit_divisor_tenths},    {"quotient-tenths", &RequestState::limit_quotient_tenths},
      {"divisor-under-10", &RequestState::limit_divisor_below_ten},  {"quotient-under-10", &RequestState::limit_quotient_below_ten},
      {"divisor-whole", &RequestState::limit_divisor_whole},
  };
  for (const auto& [limit_name, member] : limits) {
    if (limit_name == name) {
      r.*member = true;
      return true;
    }
  }
  return false;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

int Usage(std::ostream& err, std::string_view message) {
  err << "dotdrill: " << Printable(message) << "\n";
  return kExitUsage;
}

int Failure(std::ostream& err, std::string_view message) {
  err << "dotdrill: " << Printable(message) << "\n";
  return kExitFailure;
}

}  // namespace dotdrill
