// The canvas's text in the Qt backend: the default face, a font height that is the height of the
// text cell (ascent plus descent) on every device, and text placed by the cell's top-left corner.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/qt/canvas_text.h"
#include "platform/qt/qt_canvas.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

const QString kSentence = QStringLiteral("わり切れるまでわり進みましょう。");

// The rows that hold ink (darker than mid-grey) in a grey image: first and last, or -1.
std::pair<int, int> InkRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.constScanLine(y)[x] < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(CanvasTextTest, DefaultFaceIsTheHandwritingFontOfTheGlyphs) {
  EXPECT_EQ(QFontInfo(CanvasDefaultFont()).family(), QStringLiteral("Klee One"));
}

TEST(CanvasTextTest, FontHeightIsTheCellHeightOnScreenAndPrinterResolutions) {
  QImage screen(10, 10, QImage::Format_Grayscale8);
  QTemporaryDir dir;
  QPdfWriter printer(dir.filePath("probe.pdf"));
  printer.setResolution(600);
  const struct {
    const char* name;
    const QPaintDevice* device;
  } devices[] = {{"image", &screen}, {"pdf at 600 dpi", &printer}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.name);
    // Every height, so that the heights between two whole font sizes are covered too.
    for (std::int32_t h = 1; h <= 400; ++h) {
      const TextCell cell = CanvasTextCell(h, d.device);
      const QFontMetricsF m(cell.font, const_cast<QPaintDevice*>(d.device));
      ASSERT_NEAR((m.ascent() + m.descent()) * cell.scale(), h, 1e-6) << "height " << h;
      ASSERT_NEAR(cell.ascent() + cell.descent(), h, 1e-6) << "height " << h;
      ASSERT_NEAR(cell.ascent(), m.ascent() * cell.scale(), 1e-6) << "height " << h;
      // Drawn near its own size, not a tiny font blown up.
      if (h >= 20) {
        ASSERT_NEAR(cell.scale(), 1.0, 0.05) << "height " << h;
      }
    }
  }
  // A negative height is the em, unscaled.
  const TextCell em = CanvasTextCell(-40, &screen);
  EXPECT_EQ(em.font.pixelSize(), 40);
  EXPECT_EQ(em.scale(), 1.0);
}

// The cells of the default size and of an em size, whose measuring waits for their first use,
// have the faces of the default font and its metrics on the device.
TEST(CanvasTextTest, DefaultAndEmCellsMeasureTheDefaultFont) {
  QImage screen(10, 10, QImage::Format_Grayscale8);
  for (const std::int32_t height : {0, -40}) {
    SCOPED_TRACE("height " + std::to_string(height));
    const TextCell cell = CanvasTextCell(height, &screen);
    QFont expected = CanvasDefaultFont();
    if (height < 0) expected.setPixelSize(-height);
    EXPECT_EQ(cell.font.families(), expected.families());
    const QFontMetricsF m(expected, &screen);
    EXPECT_EQ(cell.ascent(), m.ascent());
    EXPECT_EQ(cell.descent(), m.descent());
    EXPECT_EQ(cell.scale(), 1.0);
  }
}

TEST(CanvasTextTest, TextOutPutsTheTopOfTheCellAtY) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    std::int32_t height, y;
  } cases[] = {{200, 150}, {131, 40}, {57, 300}};
  auto png = QtCanvas::ForPngDirectory(dir.filePath("pages").toStdString(), 1800, 600, 600);
  for (const auto& c : cases) {
    png->BeginDoc();
    png->SetFontHeight(c.height);
    png->TextOut(20, c.y, kSentence.toStdString());
    png->EndDoc();
  }
  ASSERT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE("height " + std::to_string(c.height));
    const QImage page =
        QImage(QDir(dir.filePath("pages")).filePath(QString("page-%1.png").arg(i + 1, 3, 10, QChar('0'))))
            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    const auto [top, bottom] = InkRows(page);
    ASSERT_GE(top, 0) << "no text drawn";
    // All ink inside the cell from y down one font height.
    EXPECT_GE(top, c.y);
    EXPECT_LT(bottom, c.y + c.height);
    // And where the face puts it: the glyphs' own extent below the cell's top, at the cell's scale.
    const TextCell cell = CanvasTextCell(c.height, &page);
    const QRectF ink = QFontMetricsF(cell.font, const_cast<QImage*>(&page)).tightBoundingRect(kSentence);
    EXPECT_NEAR(top, c.y + cell.ascent() + ink.top() * cell.scale(), 2.0);
    EXPECT_NEAR(bottom, c.y + cell.ascent() + ink.bottom() * cell.scale(), 2.0);
  }
}

}  // namespace
}  // namespace dotdrill::qt
