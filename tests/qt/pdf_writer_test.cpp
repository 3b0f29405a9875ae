// The program's own PDF writer: its files open cleanly in every reader a teacher's machine or a
// print server may use, the one picture without a glyph (the cup) keeps exactly its pixels in
// black and takes the ink in colour, a run of one file per document hands over complete files,
// and a sink that refuses a file fails the canvas at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/pdf_objects.h"
#include "platform/qt/artwork.h"
#include "platform/qt/ink_measure.h"
#include "platform/qt/pdf_outputs.h"
#include "qt/pdf_tools.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

using testing::RunTool;

// What a reader makes of the file: its status and anything it said on its error output.
struct Reading {
  int status = -1;
  QString said;
};

Reading Read(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
  // mutool built without colour management says so on every run, whatever the file.
  QStringList said = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  said.removeIf([](const QString& line) { return line.contains(QLatin1String("ICC support is not available")); });
  return {p.exitCode(), said.join('\n')};
}

// Every reader opens the file and draws each page without a complaint.
void ExpectReadersAccept(const QString& path, const QString& scratch) {
  const Reading qpdf = Read("qpdf", {"--check", path});
  EXPECT_EQ(qpdf.status, 0) << qpdf.said.toStdString();
  const Reading gs = Read("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", path});
  EXPECT_EQ(gs.status, 0);
  EXPECT_EQ(gs.said, "") << "ghostscript: " << gs.said.toStdString();
  const Reading mutool = Read("mutool", {"draw", "-q", "-r", "72", "-o", QDir(scratch).filePath("m%d.png"), path});
  EXPECT_EQ(mutool.status, 0);
  EXPECT_EQ(mutool.said, "") << "mutool: " << mutool.said.toStdString();
  const Reading poppler = Read("pdftoppm", {"-r", "72", path, QDir(scratch).filePath("p")});
  EXPECT_EQ(poppler.status, 0);
  EXPECT_EQ(poppler.said, "") << "poppler: " << poppler.said.toStdString();
}

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST(PdfNumberTest, WritesAtMostItsDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* written;
  };
  const Case cases[] = {{0, 2, "0"},          {-0.001, 2, "0"},      {12.5, 2, "12.5"},     {12.505, 2, "12.51"},
                        {-3.14159, 3, "-3.142"}, {1754.12351, 2, "1754.12"}, {0.12, 6, "0.12"}, {100, 2, "100"},
                        {-0.5, 0, "-1"},        {2.9999999, 2, "3"}};
  for (const Case& c : cases) EXPECT_EQ(pdf::Number(c.value, c.decimals), c.written) << c.value;
}

// Every kind of page the sheets draw, each kind in a file of its own.
TEST_F(PdfWriterTest, FilesOpenCleanlyInEveryReader) {
  struct Case {
    const char* name;
    void (*draw)(Canvas&);
  };
  const Case cases[] = {
      {"a glyph", [](Canvas& c) { c.StretchDraw({100, 100, 201, 242}, Picture::Digit7); }},
      {"every glyph and a line under them",
       [](Canvas& c) {
         c.SetPenWidth(6);
         c.MoveTo(50, 180);
         c.LineTo(4000, 180);
         for (int i = 1; i < kPictureCount; ++i)
           c.StretchDraw({50 + (i % 30) * 120, 100 + (i / 30) * 200, 151 + (i % 30) * 120, 242 + (i / 30) * 200},
                         static_cast<Picture>(i));
       }},
      {"text and red glyphs",
       [](Canvas& c) {
         c.SetFontHeight(90);
         c.TextOut(100, 100, "一の位までの商とあまりをもとめましょう。");
         c.SetColor(220, 0, 0);
         c.StretchDraw({100, 300, 201, 442}, CircledPicture(12));
         c.StretchDraw({300, 300, 619, 645}, Picture::Cup);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString(c.name).replace(' ', '-') + ".pdf");
    auto pdf = MakePdfFile(path.toStdString(), PageSetup{});
    for (int page = 0; page < 2; ++page) {
      pdf->BeginDoc();
      c.draw(*pdf);
      pdf->EndDoc();
    }
    ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());
    EXPECT_EQ(testing::PdfPages(path), 2);
    ExpectReadersAccept(path, dir_.path());
  }
}

// `picture` with its dark strokes in `ink` and its white ground kept, as a tinted picture is drawn.
QImage Tinted(const QImage& grey, QRgb ink) {
  QImage out(grey.size(), QImage::Format_RGB32);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const int v = grey.constScanLine(y)[x];
      auto mix = [v](int c) { return (c * (255 - v) + 255 * v) / 255; };
      out.setPixel(x, y, qRgb(mix(qRed(ink)), mix(qGreen(ink)), mix(qBlue(ink))));
    }
  return out;
}

// A sheet with its answer in red: the digits are glyphs of the face, the cup a picture with
// exactly the artwork's pixels, grey in black and tinted in red, and the page shows the red where
// it was drawn.
TEST_F(PdfWriterTest, CupKeepsItsPixelsGreyInBlackAndTintedInRed) {
  const QString path = Path("sheet.pdf");
  auto pdf = MakePdfFile(path.toStdString(), PageSetup{});
  pdf->BeginDoc();
  pdf->StretchDraw({600, 600, 701, 742}, Picture::Digit3);
  pdf->StretchDraw({800, 600, 1119, 945}, Picture::Cup);
  pdf->SetColor(220, 0, 0);
  pdf->StretchDraw({1200, 600, 1301, 742}, Picture::Digit3);
  pdf->StretchDraw({1400, 600, 1719, 945}, Picture::Cup);
  pdf->EndDoc();
  ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());

  const QStringList listed = RunTool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(listed.size(), 4) << "two heading lines and two pictures";
  EXPECT_EQ(listed[2].split(' ', Qt::SkipEmptyParts).value(5), "gray");
  EXPECT_EQ(listed[3].split(' ', Qt::SkipEmptyParts).value(5), "index");
  RunTool("pdfimages", {"-png", path, Path("picture")});
  const QImage& cup = BuiltInArtwork().Image(Picture::Cup);
  EXPECT_EQ(QImage(Path("picture-000.png")).convertToFormat(QImage::Format_Grayscale8), cup);
  EXPECT_EQ(QImage(Path("picture-001.png")).convertToFormat(QImage::Format_RGB32), Tinted(cup, qRgb(220, 0, 0)));
  EXPECT_EQ(testing::PdfGlyphPlacements(path), 4) << "two digits drawn as glyphs and two cups";

  RunTool("pdftoppm", {"-r", "150", "-singlefile", path, Path("render")});  // 4 device pixels a pixel
  const QImage page(Path("render.ppm"));
  ASSERT_FALSE(page.isNull());
  int reddest = -255, darkest = 255;
  for (int y = 150; y < 185; ++y)
    for (int x = 300; x < 325; ++x) reddest = std::max(reddest, page.pixelColor(x, y).red() - page.pixelColor(x, y).green());
  for (int y = 150; y < 185; ++y)
    for (int x = 150; x < 175; ++x) darkest = std::min(darkest, qGray(page.pixel(x, y)));
  EXPECT_GT(reddest, 150) << "the red 3";
  EXPECT_LT(darkest, 100) << "the black 3";
}

// A sentence in the text face, at the sizes the division sheets write it, lands in the PDF where
// the PNG page, which Qt sets, puts it: each character's ink within a pixel at 300 dpi.
TEST_F(PdfWriterTest, TextLandsWhereThePageImageSetsIt) {
  PageSetup page;
  page.dpi = 300;  // a page Qt reads back within its default allocation limit
  const char* sentence = "わり切れるまでわり進みましょう。";
  auto draw = [sentence](OutputCanvas& c) {
    c.BeginDoc();
    c.SetFontHeight(54);
    c.TextOut(155, 101, sentence);
    c.SetFontHeight(43);
    c.TextOut(155, 300, sentence);
    c.EndDoc();
    return c.Finish();
  };
  auto pdf = MakePdfFile(Path("text.pdf").toStdString(), page);
  ASSERT_TRUE(draw(*pdf)) << ::testing::PrintToString(pdf->Error());
  auto png = QtCanvas::ForPngPages(Path("png").toStdString(), page);
  ASSERT_TRUE(draw(*png)) << ::testing::PrintToString(png->Error());
  RunTool("pdftoppm", {"-gray", "-r", "300", "-singlefile", Path("text.pdf"), Path("render")});
  const QImage rendered = QImage(Path("render.pgm")).convertToFormat(QImage::Format_Grayscale8);
  const QImage drawn = QImage(QDir(Path("png")).filePath("page-001.png")).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(rendered.isNull());
  ASSERT_FALSE(drawn.isNull());
  // The ink box of each line: where it starts, where its last character ends, its height.
  const int margin = page.MarginPixels();
  for (const int top : {101, 300}) {
    SCOPED_TRACE(top);
    const QRect line(margin, margin + top, 1600, 80);
    const InkBox in_pdf = MeasureInk(rendered.copy(line)), in_png = MeasureInk(drawn.copy(line));
    ASSERT_FALSE(in_png.Empty());
    EXPECT_LE(std::abs(in_pdf.left - in_png.left), 1);
    EXPECT_LE(std::abs(in_pdf.right - in_png.right), 1) << in_pdf.right << " against " << in_png.right;
    EXPECT_LE(std::abs(in_pdf.top - in_png.top), 1);
    EXPECT_LE(std::abs(in_pdf.bottom - in_png.bottom), 1);
  }
}

// Keeps the files it is given, or refuses the one numbered `refuse` (from 0).
class KeepingSink final : public pdf::PdfSink {
 public:
  KeepingSink(std::vector<std::string>& kept, int refuse) : kept_(kept), refuse_(refuse) {}
  bool Take(std::string pdf, DeviceError& error) override {
    if (int(kept_.size()) == refuse_) {
      error = DeviceError{DeviceFault::JobRefused, "queue", "refused"};
      return false;
    }
    kept_.push_back(std::move(pdf));
    return true;
  }

 private:
  std::vector<std::string>& kept_;
  int refuse_;
};

pdf::PdfPage A4At600() {
  pdf::PdfPage page;
  page.width_pt = 595, page.height_pt = 842, page.dpi = 600;
  page.width = 4960, page.height = 7016;
  return page;
}

// One file per document: each is whole when its document ends, one page holding only what that
// page draws; a refused one stops the run there.
TEST_F(PdfWriterTest, EachDocumentIsAWholeFileOfItsOwn) {
  for (const int refuse : {-1, 1}) {
    SCOPED_TRACE(refuse);
    std::vector<std::string> kept;
    pdf::PdfCanvas canvas(BuiltInPdfArtwork(), A4At600(), pdf::PdfFiles::OnePerDocument,
                          std::make_unique<KeepingSink>(kept, refuse), "jobs");
    const Picture drawn[] = {Picture::Digit1, Picture::Name, Picture::Amari};
    for (const Picture p : drawn) {
      canvas.BeginDoc();
      canvas.StretchDraw({100, 100, 201, 242}, p);
      canvas.EndDoc();
      if (refuse < 0) {
        EXPECT_EQ(kept.size(), std::size_t(canvas.Documents())) << "handed over as it ends";
      }
    }
    if (refuse >= 0) {
      EXPECT_EQ(canvas.Error()->fault, DeviceFault::JobRefused);
      EXPECT_EQ(canvas.Documents(), 2) << "nothing begun after the refusal";
      EXPECT_FALSE(canvas.Finish());
      EXPECT_EQ(kept.size(), 1u);
      continue;
    }
    ASSERT_TRUE(canvas.Finish()) << ::testing::PrintToString(canvas.Error());
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const QString path = Path(QStringLiteral("job-%1.pdf").arg(i));
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kept[i].data(), qint64(kept[i].size()));
      file.close();
      EXPECT_EQ(testing::PdfPages(path), 1);
      ExpectReadersAccept(path, dir_.path());
    }
    // Each file's subset holds its own glyphs: 名前 and あまり need more than a digit.
    EXPECT_LT(kept[0].size(), kept[2].size());
  }
}

}  // namespace
}  // namespace dotdrill::qt
