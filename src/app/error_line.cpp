/*
 * Writes control bytes out as escapes, and builds on that the one-line error shared by Usage and
 * Failure, which differ only in the status returned.
 */
#include "app/error_line.h"

#include "app/command_line.h"

namespace dotdrill {

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // A plain char may be signed: the UTF-8 byte 0xe5 would then compare as negative and be
    // escaped, while as unsigned it passes unchanged.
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
