#include "platform/qt/canvas_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>

#include "platform/qt/artwork.h"

namespace dotdrill::qt {
namespace {

// The em size at which the face's cell height is measured before a whole size is chosen.
constexpr int kReferenceEm = 1000;

// The canvas's faces, `built_in` first: the handwriting face, then the installed ones.
QFont FontOfFaces(const QString& built_in) {
  QStringList families;
  if (!built_in.isEmpty()) families << built_in;
  for (const QString& fallback : {QStringLiteral("Klee One"), QStringLiteral("Noto Sans CJK JP"),
                                  QStringLiteral("Noto Sans JP"), QStringLiteral("IPAGothic")})
    if (!families.contains(fallback)) families << fallback;
  QFont font;
  font.setFamilies(families);
  return font;
}

// The canvas's font before the built-in face is registered: the same faces, since the built-in
// face is registered as Klee One (tested), and nothing is looked up until the font is used, by
// when UseFace() has registered it.
QFont UnregisteredCanvasFont() { return FontOfFaces(QString()); }

// Registers the built-in face, once per application, before a canvas font is measured or drawn.
void UseFace() { BuiltInArtwork().FaceFamily(); }

}  // namespace

QFont CanvasDefaultFont() { return FontOfFaces(BuiltInArtwork().FaceFamily()); }

TextCell CanvasTextCell(std::int32_t height, const QPaintDevice* device) {
  if (height <= 0) {
    QFont font = UnregisteredCanvasFont();
    if (height < 0) font.setPixelSize(-height);
    return TextCell(font, device);
  }
  TextCell cell(CanvasDefaultFont(), device);
  // QFontMetricsF takes a non-const device for its resolution only.
  QPaintDevice* resolution = const_cast<QPaintDevice*>(device);
  QFont reference = cell.font;
  reference.setPixelSize(kReferenceEm);
  const QFontMetricsF r(reference, resolution);
  const qreal reference_line = r.ascent() + r.descent();
  const qreal em = reference_line > 0 ? height * qreal(kReferenceEm) / reference_line : height;
  cell.font.setPixelSize(std::max(1, qRound(em)));
  const QFontMetricsF m(cell.font, resolution);
  const qreal line = m.ascent() + m.descent();
  TextCell::Metrics& metrics = cell.metrics_.emplace();
  if (line > 0) metrics.scale = height / line;
  metrics.ascent = m.ascent() * metrics.scale;
  metrics.descent = m.descent() * metrics.scale;
  return cell;
}

const TextCell::Metrics& TextCell::Measured() const {
  if (!metrics_) {
    UseFace();
    const QFontMetricsF m(font, const_cast<QPaintDevice*>(device_));
    metrics_ = Metrics{1, m.ascent(), m.descent()};
  }
  return *metrics_;
}

void DrawTextCell(QPainter& painter, const TextCell& cell, std::int32_t x, std::int32_t y, const QString& text) {
  const qreal ascent = cell.ascent();  // registers the built-in face before the text is drawn
  const qreal scale = cell.scale();
  painter.save();
  painter.setFont(cell.font);
  // Qt draws from the baseline, which lies the cell's ascent below its top.
  painter.translate(x, y + ascent);
  painter.scale(scale, scale);
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

}  // namespace dotdrill::qt
