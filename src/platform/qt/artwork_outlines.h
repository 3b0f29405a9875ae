// The handwritten glyphs drawn from the glyph face's outlines: for each picture the face can
// write, its characters (and, for a circled number, the circle) laid out in the picture's own box
// of pixels at the position and scale the picture shows them, so that a glyph stretched into a
// rectangle puts the hand where the picture stretched there would. Made once per face, read-only
// afterwards. The steaming cup has no character in the face and stays a picture.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QTransform>

#include <array>
#include <optional>
#include <vector>

#include "platform/picture.h"

class QPainter;

namespace dotdrill::qt {

// One picture's drawing: runs of the face's glyphs, each with where it goes in the box.
struct GlyphShape {
  struct Piece {
    QString text;       // the characters the run writes, one per glyph
    QGlyphRun run;      // the glyphs at the outline size, baseline at y = 0
    QPainterPath path;  // the same glyphs as an outline, in the run's coordinates
    QTransform to_box;  // from the run's coordinates to the box
  };
  struct Ring {
    QPointF centre;
    qreal radius;
    qreal pen_width;
  };

  QSize box;  // the picture's size in pixels
  std::vector<Piece> pieces;
  std::optional<Ring> ring;

  // Draws the glyph in `ink` stretched from the box into `target`, on a white ground covering
  // the whole of `target` as an opaque picture does: as text of the face in a PDF (the face
  // embedded once, each placement a few operators), as filled outlines on any other device.
  // The painter's state is kept.
  void Draw(QPainter& painter, const QRect& target, QRgb ink) const;

  // Everything the glyph inks, in the box's coordinates (the ring as its stroke).
  QPainterPath Outline() const;
};

class GlyphOutlines {
 public:
  // The glyphs of `face` (a registered font; its size does not matter). A picture whose
  // characters the face lacks has none; without every digit there are none at all.
  static GlyphOutlines FromFace(const QFont& face);

  // The picture's drawing, or nothing when it stays a picture.
  const GlyphShape* Shape(Picture picture) const;

  // Whether any picture has a drawing.
  bool Empty() const;

 private:
  std::array<std::optional<GlyphShape>, kPictureCount> shapes_;
};

}  // namespace dotdrill::qt
