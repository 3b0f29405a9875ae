// The pictures a sheet can show, by name. The core never touches pixels: it names a picture and
// a canvas backend decides how to paint it (the Qt backend decodes the embedded artwork).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dotdrill {

enum class Picture : std::uint8_t {
  None = 0,  // an empty table slot; drawing it is a caller's fault
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Point, Plus, Minus, Times, Divide, Equals, Ellipsis, LParen, RParen, Name, Cup,
  Circled1,  // Circled1 .. Circled30 follow in order
  Circled30 = Circled1 + 29,
  // The words of the full header: 月 (month), 日 (day) and 点 (score), each half as wide as 名前.
  Month, Day, Score,
  Amari,  // the word あまり before a remainder
};

inline constexpr int kPictureCount = static_cast<int>(Picture::Amari) + 1;

// The digit picture for d (0..9).
constexpr Picture DigitPicture(int d) { return static_cast<Picture>(static_cast<int>(Picture::Digit0) + d); }
// The circled number picture for k (1..30).
constexpr Picture CircledPicture(int k) { return static_cast<Picture>(static_cast<int>(Picture::Circled1) + k - 1); }

// The picture's name as the trace and the artwork files spell it: "digit0", "point", "circled12" ...
std::string_view PictureName(Picture p);
std::optional<Picture> PictureFromName(std::string_view name);

}  // namespace dotdrill
