// The web page's glyph outlines (web/page/glyph_paths.js): the committed module is what the tool
// writes from the built-in glyph face today, and its path data, read back, fills the same ink as
// the native outlines in every glyph's box.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cstdlib>
#include <string>

#include "artwork/tools/glyph_paths_module.h"
#include "platform/qt/artwork.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

std::string CommittedModule() {
  QFile file(QStringLiteral(DOTDRILL_SOURCE_DIR "/web/page/glyph_paths.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// SVG path data of the forms the module writes (M, L, C, Z with absolute coordinates) as a path.
QPainterPath ParsePathData(const QString& d, Qt::FillRule rule) {
  QPainterPath path;
  path.setFillRule(rule);
  static const QRegularExpression token(QStringLiteral("([MLCZ])([^MLCZ]*)"));
  for (const QRegularExpressionMatch& m : token.globalMatch(d)) {
    QList<qreal> v;
    for (const QString& n : m.captured(2).split(u' ', Qt::SkipEmptyParts)) v << n.toDouble();
    const QChar op = m.captured(1).at(0);
    if (op == u'M' && v.size() == 2) path.moveTo(v[0], v[1]);
    else if (op == u'L' && v.size() == 2) path.lineTo(v[0], v[1]);
    else if (op == u'C' && v.size() == 6) path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
    else if (op == u'Z') path.closeSubpath();
    else ADD_FAILURE() << "unexpected path element " << m.captured(0).toStdString();
  }
  return path;
}

// The dark pixels of `paths` filled in black on white at `scale` pixels per box pixel.
QImage Ink(QSize box, const QList<QPainterPath>& paths, int scale) {
  QImage image(box * scale, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  for (const QPainterPath& p : paths) painter.fillPath(p, Qt::black);
  return image;
}

TEST(GlyphPathsTest, CommittedModuleIsWhatTheToolWrites) {
  const std::string written = glyph_paths::Module(BuiltInArtwork().Outlines());
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(CommittedModule() == written)
      << "web/page/glyph_paths.js is stale: rebuild it with `cmake --build build --target glyph_paths && "
         "build/glyph_paths web/page/glyph_paths.js`";
}

// Every glyph the native side draws from outlines is in the module with its box, and its pieces
// read back fill the same pixels (at four times the box's size) as the native pieces; a glyph that
// stays a picture (the cup) is not in it.
TEST(GlyphPathsTest, PathDataFillsTheNativeInk) {
  const GlyphOutlines& outlines = BuiltInArtwork().Outlines();
  const QString module = QString::fromStdString(CommittedModule());
  ASSERT_FALSE(module.isEmpty());
  EXPECT_EQ(outlines.Shape(Picture::Cup), nullptr);
  EXPECT_FALSE(module.contains(QStringLiteral("\n  cup:")));
  int checked = 0;
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture picture = static_cast<Picture>(i);
    const GlyphShape* shape = outlines.Shape(picture);
    if (!shape) continue;
    const QString name = QString::fromUtf8(PictureName(picture).data(), qsizetype(PictureName(picture).size()));
    SCOPED_TRACE(name.toStdString());
    const QRegularExpression line(QStringLiteral("\n  %1: \\{ w: (\\d+), h: (\\d+), pieces: \\[(.*?)\\]\\](, ring|\\s)")
                                      .arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = line.match(module);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(QSize(m.captured(1).toInt(), m.captured(2).toInt()), shape->box);
    QList<QPainterPath> read, native;
    static const QRegularExpression piece(QStringLiteral("\\[\"(nonzero|evenodd)\", \"([^\"]*)\""));
    for (const QRegularExpressionMatch& p : piece.globalMatch(m.captured(3) + u']'))
      read << ParsePathData(p.captured(2), p.captured(1) == u"nonzero" ? Qt::WindingFill : Qt::OddEvenFill);
    for (const GlyphShape::Piece& p : shape->pieces) native << p.to_box.map(p.path);
    ASSERT_EQ(read.size(), native.size());
    EXPECT_EQ(m.captured(4) == QStringLiteral(", ring"), shape->ring.has_value());
    if (shape->ring) {
      const QRegularExpression ring(QStringLiteral(R"(\n  %1: .*, ring: \[([-\d.]+), ([-\d.]+), ([-\d.]+), ([-\d.]+)\] \},)")
                                        .arg(QRegularExpression::escape(name)));
      const QRegularExpressionMatch r = ring.match(module);
      ASSERT_TRUE(r.hasMatch());
      EXPECT_NEAR(r.captured(1).toDouble(), shape->ring->centre.x(), 0.005);
      EXPECT_NEAR(r.captured(2).toDouble(), shape->ring->centre.y(), 0.005);
      EXPECT_NEAR(r.captured(3).toDouble(), shape->ring->radius, 0.005);
      EXPECT_NEAR(r.captured(4).toDouble(), shape->ring->pen_width, 0.005);
    }
    const QImage a = Ink(shape->box, read, 4), b = Ink(shape->box, native, 4);
    int ink = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const int pa = a.constScanLine(y)[x], pb = b.constScanLine(y)[x];
        ink += pb < 128;
        differing += std::abs(pa - pb) > 64;
      }
    EXPECT_GT(ink, 0);
    // Coordinates are kept to a hundredth of a box pixel: only edge pixels may differ a little.
    EXPECT_LE(differing, ink / 200);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace dotdrill::qt
