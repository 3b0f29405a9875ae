// The text of the Qt canvas backend: the canvas's default face and what a canvas font height
// means in Qt. A canvas font height is the height of the text cell, ascent plus descent, and a
// text is placed by the top-left corner of that cell; Qt sizes fonts by their em and places text
// by its baseline. CanvasTextCell bridges the two; QtPrinter draws every text through it.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

class QPaintDevice;
class QPainter;

namespace dotdrill::qt {

// The canvas's default face: the handwriting font Klee One of the glyph pictures, as built into
// the program (artwork.h) for the characters the sheets write, then the installed faces (Klee
// One, a Japanese sans-serif) for any other character.
QFont CanvasDefaultFont();

// The font of one canvas font height on `device`, and how to draw it. Font sizes in Qt are whole
// pixels, which cannot give every cell height in a face whose cell is 1.45 em high, so the text
// is drawn at the nearest whole size and scaled by `scale`; ascent and descent are those of the
// drawn text in device pixels.
struct TextCell {
  QFont font;
  qreal scale = 1;
  qreal ascent = 0;
  qreal descent = 0;
};

// height > 0: a cell whose ascent plus descent is `height` device pixels. height < 0: an em of
// -height pixels, unscaled. 0: the face's default size, unscaled.
TextCell CanvasTextCell(std::int32_t height, const QPaintDevice* device);

// Draws `text` in `cell` with the cell's top-left corner at (x, y); leaves the painter's state as
// it was.
void DrawTextCell(QPainter& painter, const TextCell& cell, std::int32_t x, std::int32_t y, const QString& text);

}  // namespace dotdrill::qt
