// Where the glyph face's glyphs go inside each picture's box, so that a glyph drawn from the face
// into a rectangle puts the hand where the picture stretched there would: per picture its box,
// its pieces (each a run of glyphs and the scale and offset from the run into the box) and, for a
// circled number, its ring. The table is written by artwork/tools/glyph_placements.cpp from the
// same layout the Qt backend draws with; read-only data.
#pragma once

#include <cstdint>
#include <span>

#include "platform/picture.h"

namespace dotdrill::pdf {

// The run's coordinates: the face set at kRunEm pixels to the em, x right, y down, the
// baseline at y = 0.
inline constexpr double kRunEm = 400;

struct RunGlyph {
  std::uint16_t glyph;   // in artwork/fonts/KleeOne-SemiBold-glyphs.ttf
  char32_t character;    // the character it writes
  double x, y;           // its origin in the run
};

// A run's coordinates to the box's: x' = x * sx + dx, y' = y * sy + dy.
struct GlyphPiece {
  double sx, sy, dx, dy;
  std::span<const RunGlyph> glyphs;
};

struct GlyphRing {
  double centre_x, centre_y, radius, pen_width;  // in the box, stroked
};

struct GlyphPlacement {
  Picture picture;
  std::int32_t box_width, box_height;
  std::span<const GlyphPiece> pieces;
  bool has_ring;
  GlyphRing ring;
};

// The placement of `picture`, or nothing when it stays a picture (the cup).
const GlyphPlacement* PlacementOf(Picture picture);

}  // namespace dotdrill::pdf
