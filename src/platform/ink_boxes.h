// Where each picture's ink lies: the box of its pixels darker than mid-grey in the artwork the
// program embeds, as a table, so that the sheet check sees what a reader sees without decoding
// any image. The table is written by artwork/tools/ink_boxes and checked against the artwork.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace dotdrill {

// The artwork's size and the box of its ink in artwork pixels (right and bottom exclusive); a
// picture without ink has an empty box at 0, 0.
struct InkBox {
  std::int32_t width = 0, height = 0;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const InkBox&, const InkBox&) = default;
};

// The pixels darker than this grey (of 255) are ink.
inline constexpr int kInkThreshold = 128;
// Groups of ink pixels smaller than this (touching side or corner) are specks, not ink.
inline constexpr int kSpeckPixels = 5;

// The ink box of `picture`'s artwork; empty for Picture::None and a picture without ink.
const InkBox& InkBoxOf(Picture picture);

// Where `picture`'s ink lands when it is stretched into `drawn`: its box scaled into the
// rectangle, left and top rounded down, right and bottom up. Empty when the picture has no ink
// or `drawn` no room.
Rect InkRect(const Rect& drawn, Picture picture);

}  // namespace dotdrill
