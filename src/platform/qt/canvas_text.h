// The text of the Qt canvas backend: the canvas's default face and what a canvas font height
// means in Qt. A canvas font height is the height of the text cell, ascent plus descent, and a
// text is placed by the top-left corner of that cell; Qt sizes fonts by their em and places text
// by its baseline. CanvasTextCell bridges the two; QtCanvas draws every text through it.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

class QPaintDevice;
class QPainter;

namespace dotdrill::qt {

// The canvas's default face: the handwriting font Klee One of the glyph pictures, as built into
// the program (artwork.h) for the characters the sheets write, then the installed faces (Klee
// One, a Japanese sans-serif) for any other character.
QFont CanvasDefaultFont();

// The font of one canvas font height on a device, and how to draw it. Font sizes in Qt are whole
// pixels, which cannot give every cell height in a face whose cell is 1.45 em high, so the text
// is drawn at the nearest whole size and scaled by scale(); ascent() and descent() are those of
// the drawn text in device pixels. A cell of a given height is measured when it is made; one of
// the default size or of an em size is measured when first asked, so that setting the canvas's
// font costs nothing until text is measured or drawn (Qt's font database, the system's fonts and
// the built-in face are set up on that first use).
class TextCell {
 public:
  TextCell(QFont font, const QPaintDevice* device) : font(std::move(font)), device_(device) {}

  QFont font;

  qreal scale() const { return Measured().scale; }
  qreal ascent() const { return Measured().ascent; }
  qreal descent() const { return Measured().descent; }

 private:
  struct Metrics {
    qreal scale = 1;
    qreal ascent = 0;
    qreal descent = 0;
  };
  const Metrics& Measured() const;
  friend TextCell CanvasTextCell(std::int32_t height, const QPaintDevice* device);

  const QPaintDevice* device_;  // the device the cell was made for; must outlive the cell
  mutable std::optional<Metrics> metrics_;
};

// height > 0: a cell whose ascent plus descent is `height` device pixels. height < 0: an em of
// -height pixels, unscaled. 0: the face's default size, unscaled.
TextCell CanvasTextCell(std::int32_t height, const QPaintDevice* device);

// Draws `text` in `cell` with the cell's top-left corner at (x, y); leaves the painter's state as
// it was.
void DrawTextCell(QPainter& painter, const TextCell& cell, std::int32_t x, std::int32_t y, const QString& text);

}  // namespace dotdrill::qt
