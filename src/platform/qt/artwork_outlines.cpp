#include "platform/qt/artwork_outlines.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace dotdrill::qt {
namespace {

// The glyphs are taken at this pixel size and then scaled into each box, as the pictures were.
constexpr int kOutlineSize = 400;

// The pictures' boxes, in pixels.
constexpr int kDigitW = 101, kDigitH = 142;  // digits, signs and circled numbers
constexpr int kPointW = 34;
constexpr int kEllipsisW = 61;
constexpr int kParenW = 35, kParenH = 113;
constexpr int kNameW = 264, kNameH = 106;
constexpr int kWordW = kNameW / 2;
constexpr int kAmariW = 360, kAmariH = 106;

using Piece = GlyphShape::Piece;

// `text` set on one line in `font` from x = 0 with its baseline at y = 0, as QPainterPath::addText
// sets it; nothing when the face lacks one of its characters.
std::optional<Piece> Set(const QFont& font, const QString& text) {
  const QRawFont raw = QRawFont::fromFont(font);
  for (const char32_t c : text.toUcs4())
    if (!raw.supportsCharacter(c)) return std::nullopt;
  Piece piece;
  piece.text = text;
  piece.path.addText(0, 0, font, text);
  // The same layout as addText's, for the glyphs themselves.
  QTextLayout layout(text, font);
  QTextOption option = layout.textOption();
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1) return std::nullopt;
  piece.run = runs.first();
  QList<QPointF> positions = piece.run.positions();
  for (QPointF& p : positions) p.ry() -= line.ascent();
  piece.run.setPositions(positions);
  return piece;
}

// x' = x * sx + dx, y' = y * sy + dy.
QTransform Scaled(qreal sx, qreal sy, qreal dx, qreal dy) { return QTransform(sx, 0, 0, sy, dx, dy); }

// Scales `path` uniformly to fit inside `box` and centres it there.
QTransform FitCentred(const QPainterPath& path, const QRectF& box) {
  const QRectF b = path.boundingRect();
  const qreal s = std::min(box.width() / b.width(), box.height() / b.height());
  return Scaled(s, s, box.center().x() - b.center().x() * s, box.center().y() - b.center().y() * s);
}

// The shared scale and baseline of the digits and signs: the tallest digit fills 80 % of the
// box's height, every digit keeps 7 % of its width free on either side, and the digits' common
// box sits in the middle of the box.
struct DigitFrame {
  qreal scale;
  qreal baseline;  // y of the face's baseline in the box
  qreal height;    // height of the digits' common box, in box pixels
};

DigitFrame FrameOf(const std::array<Piece, 10>& digits) {
  QRectF all;
  for (const Piece& d : digits) all |= d.path.boundingRect();
  qreal s = kDigitH * 0.80 / all.height();
  for (const Piece& d : digits) s = std::min(s, kDigitW * 0.86 / d.path.boundingRect().width());
  const qreal top = (kDigitH - all.height() * s) / 2;
  return {s, top - all.top() * s, all.height() * s};
}

// On the digit frame's scale and baseline, centred horizontally on `centre_x`.
QTransform OnFrame(const QPainterPath& path, const DigitFrame& f, qreal centre_x) {
  return Scaled(f.scale, f.scale, centre_x - path.boundingRect().center().x() * f.scale, f.baseline);
}

GlyphShape Single(QSize box, Piece piece, const QTransform& to_box) {
  piece.to_box = to_box;
  GlyphShape shape;
  shape.box = box;
  shape.pieces.push_back(std::move(piece));
  return shape;
}

}  // namespace

void GlyphShape::Draw(QPainter& painter, const QRect& target, QRgb ink) const {
  // The painter's pen, brush and transform are set and put back one by one rather than saved
  // and restored whole: a PDF writes out the whole graphics state at every change of it, so
  // fewer changes make each placement shorter.
  const QTransform device = painter.worldTransform();
  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(target);
  const QTransform to_target =
      Scaled(qreal(target.width()) / box.width(), qreal(target.height()) / box.height(), target.left(), target.top()) *
      device;
  const bool as_text = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
  if (as_text) {
    painter.setPen(QColor(ink));
    painter.setBrush(Qt::NoBrush);
  } else {
    painter.setBrush(QColor(ink));
  }
  for (const Piece& piece : pieces) {
    painter.setWorldTransform(piece.to_box * to_target);
    if (as_text)
      painter.drawGlyphRun(QPointF(0, 0), piece.run);
    else
      painter.drawPath(piece.path);
  }
  if (ring) {
    painter.setWorldTransform(to_target);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(ink), ring->pen_width));
    painter.drawEllipse(ring->centre, ring->radius, ring->radius);
  }
  painter.setWorldTransform(device);
  painter.setPen(pen);
  painter.setBrush(brush);
}

QPainterPath GlyphShape::Outline() const {
  QPainterPath all;
  for (const Piece& piece : pieces) all.addPath(piece.to_box.map(piece.path));
  if (ring) {
    QPainterPath circle;
    circle.addEllipse(ring->centre, ring->radius, ring->radius);
    QPainterPathStroker stroker;
    stroker.setWidth(ring->pen_width);
    all.addPath(stroker.createStroke(circle));
  }
  return all;
}

GlyphOutlines GlyphOutlines::FromFace(const QFont& face) {
  GlyphOutlines out;
  QFont font = face;
  font.setPixelSize(kOutlineSize);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
  font.setKerning(true);
  auto put = [&out](Picture p, GlyphShape shape) { out.shapes_[static_cast<int>(p)] = std::move(shape); };

  // Digits: one scale and one baseline for all of them.
  std::array<Piece, 10> digits;
  for (int d = 0; d <= 9; ++d) {
    std::optional<Piece> piece = Set(font, QString::number(d));
    if (!piece) return GlyphOutlines();  // without every digit there is no frame to set anything on
    digits[d] = std::move(*piece);
  }
  const DigitFrame frame = FrameOf(digits);
  for (int d = 0; d <= 9; ++d)
    put(DigitPicture(d), Single({kDigitW, kDigitH}, digits[d], OnFrame(digits[d].path, frame, kDigitW / 2.0)));

  // The signs keep the digits' scale but stand on the middle of the digits' box (the face puts
  // them lower, on its own math axis). The face's minus is shorter than its plus; a hand writes
  // both bars alike, so the minus is as long as the plus is wide.
  if (const std::optional<Piece> plus = Set(font, QStringLiteral("+"))) {
    const qreal plus_width = OnFrame(plus->path, frame, 0).map(plus->path).boundingRect().width();
    const std::pair<Picture, QString> signs[] = {{Picture::Plus, QStringLiteral("+")},
                                                 {Picture::Minus, QString(QChar(0x2212))},
                                                 {Picture::Times, QString(QChar(0x00D7))},
                                                 {Picture::Divide, QString(QChar(0x00F7))},
                                                 {Picture::Equals, QStringLiteral("=")}};
    for (const auto& [picture, text] : signs) {
      std::optional<Piece> piece = Set(font, text);
      if (!piece) continue;
      const QTransform on_frame = OnFrame(piece->path, frame, kDigitW / 2.0);
      const QRectF b = on_frame.map(piece->path).boundingRect();
      const qreal sx = picture == Picture::Minus ? plus_width / b.width() : 1.0;
      const QTransform centred =
          QTransform().translate(kDigitW / 2.0, kDigitH / 2.0).scale(sx, 1.0).translate(-b.center().x(), -b.center().y());
      put(picture, Single({kDigitW, kDigitH}, std::move(*piece), on_frame * centred));
    }
  }

  // The decimal point: the ideographic comma, a short slanted stroke, on the digits' baseline a
  // little left of the middle of its narrow box. The ellipsis: three of them, smaller, low in
  // their box on the same baseline.
  if (const std::optional<Piece> stroke = Set(font, QString(QChar(0x3001)))) {
    const qreal size = frame.height * 0.20;
    const QRectF box(kPointW * 0.42 - size / 2, frame.baseline - size, size, size);
    put(Picture::Point, Single({kPointW, kDigitH}, *stroke, FitCentred(stroke->path, box)));
    GlyphShape dots;
    dots.box = {kEllipsisW, kDigitH};
    const qreal dot = frame.height * 0.14;
    for (int i = 0; i < 3; ++i) {
      Piece piece = *stroke;
      const qreal cx = kEllipsisW * (i + 0.5) / 3.0;
      piece.to_box = FitCentred(stroke->path, QRectF(cx - dot / 2, frame.baseline - dot, dot, dot));
      dots.pieces.push_back(std::move(piece));
    }
    put(Picture::Ellipsis, std::move(dots));
  }

  // Parentheses: the face's own, filling the height of their tall narrow boxes.
  const QRectF paren_box(3, 5, kParenW - 6, kParenH - 10);
  if (std::optional<Piece> piece = Set(font, QStringLiteral("(")))
    put(Picture::LParen, Single({kParenW, kParenH}, *piece, FitCentred(piece->path, paren_box)));
  if (std::optional<Piece> piece = Set(font, QStringLiteral(")")))
    put(Picture::RParen, Single({kParenW, kParenH}, *piece, FitCentred(piece->path, paren_box)));

  // 名前 side by side; 月, 日 and 点 in half its box at its scale, each centred horizontally and
  // standing on the middle of 名前's box, as the kanji of 名前 stand.
  if (const std::optional<Piece> name = Set(font, QString::fromUtf8("名前"))) {
    const QRectF name_box(10, 8, kNameW - 20, kNameH - 16);
    put(Picture::Name, Single({kNameW, kNameH}, *name, FitCentred(name->path, name_box)));
    const QRectF nb = name->path.boundingRect();
    const qreal s = std::min(name_box.width() / nb.width(), name_box.height() / nb.height());
    const std::pair<Picture, const char*> words[] = {{Picture::Month, "月"}, {Picture::Day, "日"}, {Picture::Score, "点"}};
    for (const auto& [picture, word] : words) {
      std::optional<Piece> piece = Set(font, QString::fromUtf8(word));
      if (!piece) continue;
      const QRectF b = piece->path.boundingRect();
      const QTransform at = Scaled(s, s, kWordW / 2.0 - b.center().x() * s, kNameH / 2.0 - nb.center().y() * s);
      put(picture, Single({kWordW, kNameH}, std::move(*piece), at));
    }
  }

  // あまり: the three kana side by side.
  if (std::optional<Piece> piece = Set(font, QString::fromUtf8("あまり")))
    put(Picture::Amari,
        Single({kAmariW, kAmariH}, *piece, FitCentred(piece->path, QRectF(10, 8, kAmariW - 20, kAmariH - 16))));

  // Circled numbers: a thin circle and the number inside, every number on one digit height and
  // baseline, a two-digit number narrowed to fit.
  {
    const qreal diameter = kDigitW - 8;
    const QPointF centre(kDigitW / 2.0, kDigitH / 2.0);
    QRectF digits_box;
    for (const Piece& d : digits) digits_box |= d.path.boundingRect();
    const qreal s = diameter * 0.50 / digits_box.height();
    const qreal baseline = centre.y() - digits_box.center().y() * s;
    for (int k = 1; k <= 30; ++k) {
      std::optional<Piece> number = Set(font, QString::number(k));
      if (!number) continue;
      const QRectF b = number->path.boundingRect();
      const qreal sx = std::min(s, diameter * 0.66 / b.width());
      GlyphShape shape =
          Single({kDigitW, kDigitH}, std::move(*number), Scaled(sx, s, centre.x() - b.center().x() * sx, baseline));
      shape.ring = GlyphShape::Ring{centre, diameter / 2, 2.4};
      put(CircledPicture(k), std::move(shape));
    }
  }
  return out;
}

const GlyphShape* GlyphOutlines::Shape(Picture picture) const {
  const int i = static_cast<int>(picture);
  if (i <= 0 || i >= kPictureCount || !shapes_[i]) return nullptr;
  return &*shapes_[i];
}

bool GlyphOutlines::Empty() const {
  return std::none_of(shapes_.begin(), shapes_.end(), [](const auto& s) { return s.has_value(); });
}

}  // namespace dotdrill::qt
