/*
 * Translates between pictures and their names through one table indexed by the enum's value, built
 * on the first call and kept until the program ends. Name lookup reads a slot directly; the
 * reverse scans the slots in order.
 */
#include "platform/picture.h"

#include <array>
#include <string>

namespace dotdrill {
namespace {

const std::array<std::string, kPictureCount>& Names() {
  static const std::array<std::string, kPictureCount> names = [] {
    std::array<std::string, kPictureCount> n;
    n[0] = "none";
    for (int d = 0; d <= 9; ++d) n[static_cast<int>(DigitPicture(d))] = "digit" + std::to_string(d);
    // A picture added to the enum needs an entry here, or its slot stays an empty string.
    const std::pair<Picture, const char*> fixed[] = {
        {Picture::Point, "point"},   {Picture::Plus, "plus"},     {Picture::Minus, "minus"},
        {Picture::Times, "times"},   {Picture::Divide, "divide"}, {Picture::Equals, "equals"},
        {Picture::Ellipsis, "ellipsis"}, {Picture::LParen, "lparen"}, {Picture::RParen, "rparen"},
        {Picture::Name, "name"},     {Picture::Cup, "cup"},
        {Picture::Month, "month"},   {Picture::Day, "day"},       {Picture::Score, "score"},
        {Picture::Amari, "amari"}};
    for (const auto& [p, s] : fixed) n[static_cast<int>(p)] = s;
    for (int k = 1; k <= 30; ++k) n[static_cast<int>(CircledPicture(k))] = "circled" + std::to_string(k);
    return n;
  }();
  return names;
}

}  // namespace

// The view points into the static table, so it stays valid after the return.
std::string_view PictureName(Picture p) {
  const int i = static_cast<int>(p);
  return (i >= 0 && i < kPictureCount) ? std::string_view(Names()[i]) : std::string_view("none");
}

std::optional<Picture> PictureFromName(std::string_view name) {
  // Starts at 1 to skip None, so "none" yields nothing, like an unknown name.
  for (int i = 1; i < kPictureCount; ++i)
    if (Names()[i] == name) return static_cast<Picture>(i);
  return std::nullopt;
}

}  // namespace dotdrill
