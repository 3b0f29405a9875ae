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

}  // namespace

QFont CanvasDefaultFont() {
  QStringList families;
  const QString& built_in = BuiltInArtwork().FaceFamily();
  if (!built_in.isEmpty()) families << built_in;
  for (const QString& fallback : {QStringLiteral("Klee One"), QStringLiteral("Noto Sans CJK JP"),
                                  QStringLiteral("Noto Sans JP"), QStringLiteral("IPAGothic")})
    if (!families.contains(fallback)) families << fallback;
  QFont font;
  font.setFamilies(families);
  return font;
}

TextCell CanvasTextCell(std::int32_t height, const QPaintDevice* device) {
  TextCell cell;
  cell.font = CanvasDefaultFont();
  // QFontMetricsF takes a non-const device for its resolution only.
  QPaintDevice* resolution = const_cast<QPaintDevice*>(device);
  if (height < 0) {
    cell.font.setPixelSize(-height);
  } else if (height > 0) {
    QFont reference = cell.font;
    reference.setPixelSize(kReferenceEm);
    const QFontMetricsF r(reference, resolution);
    const qreal reference_line = r.ascent() + r.descent();
    const qreal em = reference_line > 0 ? height * qreal(kReferenceEm) / reference_line : height;
    cell.font.setPixelSize(std::max(1, qRound(em)));
  }
  const QFontMetricsF m(cell.font, resolution);
  const qreal line = m.ascent() + m.descent();
  if (height > 0 && line > 0) cell.scale = height / line;
  cell.ascent = m.ascent() * cell.scale;
  cell.descent = m.descent() * cell.scale;
  return cell;
}

void DrawTextCell(QPainter& painter, const TextCell& cell, std::int32_t x, std::int32_t y, const QString& text) {
  painter.save();
  painter.setFont(cell.font);
  // Qt draws from the baseline, which lies the cell's ascent below its top.
  painter.translate(x, y + cell.ascent);
  painter.scale(cell.scale, cell.scale);
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

}  // namespace dotdrill::qt
