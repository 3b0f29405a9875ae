// The glyphs drawn from the glyph face's outlines: the same ink in a PDF (as text of the face)
// as on a page image (as filled outlines), the glyph runs and their outlines one shape, and a
// white ground under each as under a picture.
#include "platform/qt/artwork_outlines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/artwork.h"
#include "platform/qt/ink_measure.h"
#include "platform/qt/pdf_outputs.h"
#include "platform/qt/qt_canvas.h"
#include "qt/pdf_tools.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

// What a piece's glyph run draws, as an outline in the run's coordinates.
QPainterPath RunOutline(const GlyphShape::Piece& piece) {
  QPainterPath path;
  const QRawFont raw = piece.run.rawFont();
  const QList<quint32> glyphs = piece.run.glyphIndexes();
  const QList<QPointF> positions = piece.run.positions();
  for (qsizetype i = 0; i < glyphs.size(); ++i) path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
  return path;
}

// The text a PDF shows and the outline a page image fills are one shape for every glyph: the
// same box to within a hundredth of a pixel of the face's outline size.
TEST(GlyphOutlinesTest, EveryGlyphRunCoversItsOutline) {
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    const GlyphShape* shape = BuiltInArtwork().Outlines().Shape(p);
    if (!shape) continue;
    SCOPED_TRACE(std::string(PictureName(p)));
    for (const GlyphShape::Piece& piece : shape->pieces) {
      ASSERT_FALSE(piece.run.glyphIndexes().isEmpty());
      const QRectF run = RunOutline(piece).boundingRect(), outline = piece.path.boundingRect();
      EXPECT_NEAR(run.left(), outline.left(), 0.01);
      EXPECT_NEAR(run.top(), outline.top(), 0.01);
      EXPECT_NEAR(run.right(), outline.right(), 0.01);
      EXPECT_NEAR(run.bottom(), outline.bottom(), 0.01);
    }
  }
}

struct Placed {
  Picture picture;
  Rect rect;
};

// A few glyphs stretched as the sheets stretch them, and a line crossing where the first goes,
// which its white ground covers.
const std::vector<Placed> kPlaced = {{Picture::Digit4, {200, 200, 330, 384}},
                                     {Picture::Name, {500, 200, 900, 360}},
                                     {CircledPicture(12), {1000, 200, 1101, 342}},
                                     {Picture::Amari, {200, 600, 560, 706}},
                                     {Picture::Point, {700, 600, 734, 742}}};

void DrawPlaced(Canvas& canvas) {
  canvas.BeginDoc();
  canvas.SetPenWidth(6);
  canvas.MoveTo(150, 290);
  canvas.LineTo(380, 290);
  for (const Placed& p : kPlaced) canvas.StretchDraw(p.rect, p.picture);
  canvas.EndDoc();
}

// The same page as a PDF drawn by poppler and as a PNG page: each glyph's ink in the same box to
// within two pixels at 300 dpi, the line under the first glyph covered in both.
TEST(GlyphOutlinesTest, PdfTextAndPageImageInkTheSameBoxes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageSetup page;
  page.dpi = 300;  // a page Qt reads back within its default allocation limit
  const QString pdf_path = dir.filePath("page.pdf");
  auto pdf = MakePdfFile(pdf_path.toStdString(), page);
  DrawPlaced(*pdf);
  ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());
  auto png = QtCanvas::ForPngPages(dir.filePath("png").toStdString(), page);
  DrawPlaced(*png);
  ASSERT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());
  EXPECT_EQ(testing::PdfImages(pdf_path), 0) << "no glyph is a picture";

  testing::RunTool("pdftoppm", {"-gray", "-r", "300", "-singlefile", pdf_path, dir.filePath("render")});
  const QImage rendered = QImage(dir.filePath("render.pgm")).convertToFormat(QImage::Format_Grayscale8);
  const QImage drawn = QImage(QDir(dir.filePath("png")).filePath("page-001.png")).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(rendered.isNull());
  ASSERT_FALSE(drawn.isNull());
  // poppler rounds the page's height its own way; both images start at the paper's corner.
  ASSERT_EQ(rendered.width(), drawn.width());
  const int margin = page.MarginPixels();
  for (const Placed& p : kPlaced) {
    SCOPED_TRACE(std::string(PictureName(p.picture)));
    const QRect area(p.rect.left + margin, p.rect.top + margin, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top);
    const InkBox in_pdf = MeasureInk(rendered.copy(area)), in_png = MeasureInk(drawn.copy(area));
    ASSERT_FALSE(in_png.Empty());
    EXPECT_LE(std::abs(in_pdf.left - in_png.left), 2) << in_pdf.left << " against " << in_png.left;
    EXPECT_LE(std::abs(in_pdf.top - in_png.top), 2) << in_pdf.top << " against " << in_png.top;
    EXPECT_LE(std::abs(in_pdf.right - in_png.right), 2) << in_pdf.right << " against " << in_png.right;
    EXPECT_LE(std::abs(in_pdf.bottom - in_png.bottom), 2) << in_pdf.bottom << " against " << in_png.bottom;
  }
  // The line ran through the digit 4's rectangle at y = 290; its white ground hides it there.
  for (const QImage* image : {&rendered, &drawn}) {
    const QRect left_of_ink(200 + margin, 286 + margin, 8, 8);  // inside the 4's rectangle, left of its ink
    EXPECT_GT(qGray(image->pixel(left_of_ink.center())), 240);
    EXPECT_LT(qGray(image->pixel(160 + margin, 290 + margin)), 80) << "the line outside the rectangle stays";
  }
}

}  // namespace
}  // namespace dotdrill::qt
