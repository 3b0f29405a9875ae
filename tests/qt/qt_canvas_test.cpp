// The Qt canvas backend against real output: PDF files checked with poppler's pdfinfo and
// pdftoppm, PNG pages checked pixel by pixel, a QPrinter writing a PDF, device failures, and the
// embedded pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <string>

#include "platform/qt/artwork.h"
#include "platform/qt/printable_area.h"
#include "platform/qt/pdf_outputs.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_canvas_pool.h"
#include "platform/recording_canvas.h"
#include "qt/pdf_tools.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

using testing::RunTool;

struct PdfInfo {
  int pages = -1;
  double width_pt = 0, height_pt = 0;
};

PdfInfo ReadPdfInfo(const QString& path) {
  const QString text = RunTool("pdfinfo", {path});
  PdfInfo info;
  const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(text);
  if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
  const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(text);
  if (size.hasMatch()) {
    info.width_pt = size.captured(1).toDouble();
    info.height_pt = size.captured(2).toDouble();
  }
  return info;
}

// Page `page` of a PDF rendered in grey at `dpi` by pdftoppm.
QImage RenderPdfPage(const QString& path, int page, int dpi, const QString& scratch_dir) {
  const QString prefix = QDir(scratch_dir).filePath("render");
  RunTool("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                       QString::number(page), "-singlefile", path, prefix});
  return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

// The darkest pixel inside `area` of a grey image (255 when the area is all white).
int Darkest(const QImage& image, const QRect& area) {
  int darkest = 255;
  const QRect a = area & image.rect();
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x) darkest = std::min<int>(darkest, image.constScanLine(y)[x]);
  return darkest;
}

// Pixels darker than mid-grey outside `keep` (a list of areas where ink is expected).
int InkOutside(const QImage& image, const std::vector<QRect>& keep) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      bool kept = false;
      for (const QRect& k : keep) kept = kept || k.contains(x, y);
      if (!kept && image.constScanLine(y)[x] < 128) ++count;
    }
  return count;
}

qint64 PdfSizeWithDraws(const QString& path, int draws, Picture picture) {
  auto pdf = MakePdfFile(path.toStdString(), PageSetup{});
  pdf->BeginDoc();
  for (int i = 0; i < draws; ++i) {
    const std::int32_t x = 100 + (i % 20) * 200, y = 100 + (i / 20) * 250;
    pdf->StretchDraw({x, y, x + 101, y + 142}, picture);
  }
  pdf->EndDoc();
  EXPECT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());
  return QFileInfo(path).size();
}

int CountOf(const QByteArray& haystack, const QByteArray& needle) {
  int n = 0;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) ++n;
  return n;
}

class QtCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

  QTemporaryDir dir_;
};

TEST_F(QtCanvasTest, PdfHoldsOnePagePerDocumentAtTheChosenPaper) {
  struct Case {
    const char* name;
    PageSetup setup;
    double width_pt, height_pt;
  };
  const Case cases[] = {
      {"A4 portrait", {Paper::A4, false, 600, {}}, 595.28, 841.89},
      {"B5 landscape", {Paper::B5, true, 300, {}}, 728.50, 515.91},
      {"Letter portrait", {Paper::Letter, false, 600, {}}, 612.0, 792.0},
      {"3000x4000 pixels", {Paper::A3, true, 600, QSize(3000, 4000)}, 360.0, 480.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString(c.name).replace(' ', '-') + ".pdf");
    auto pdf = MakePdfFile(path.toStdString(), c.setup);
    ASSERT_EQ(pdf->Error(), std::nullopt);
    // The printable area is the whole page in device pixels at the chosen resolution.
    EXPECT_NEAR(pdf->PageWidth(), c.width_pt / 72.0 * c.setup.dpi, 1.0);
    EXPECT_NEAR(pdf->PageHeight(), c.height_pt / 72.0 * c.setup.dpi, 1.0);
    for (int doc = 0; doc < 3; ++doc) {
      pdf->BeginDoc();
      pdf->StretchDraw({100, 100, 201, 242}, DigitPicture(doc));
      pdf->SetPenWidth(5);
      pdf->MoveTo(100, 300);
      pdf->LineTo(600, 300);
      pdf->SetFontHeight(60);
      pdf->TextOut(100, 400, "小数第一位までの商を求める");
      pdf->EndDoc();
    }
    EXPECT_FALSE(QFile::exists(path)) << "the PDF is written only by Finish";
    ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());
    EXPECT_EQ(pdf->Documents(), 3);
    EXPECT_EQ(pdf->Files(), std::vector<std::string>{path.toStdString()});
    const PdfInfo info = ReadPdfInfo(path);
    EXPECT_EQ(info.pages, 3);
    EXPECT_NEAR(info.width_pt, c.width_pt, 0.5);
    EXPECT_NEAR(info.height_pt, c.height_pt, 0.5);
  }
}

TEST_F(QtCanvasTest, PdfPagesShowWhatWasDrawnWhereItWasDrawn) {
  const QString path = Path("sheets.pdf");
  PageSetup setup;  // A4 at 600 dpi
  auto pdf = MakePdfFile(path.toStdString(), setup);
  pdf->BeginDoc();
  pdf->StretchDraw({600, 600, 1200, 1446}, Picture::Digit8);  // 1 x 1.41 inch
  pdf->EndDoc();
  pdf->BeginDoc();
  pdf->SetPenWidth(30);
  pdf->MoveTo(600, 3000);
  pdf->LineTo(3000, 3000);
  pdf->EndDoc();
  ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());

  // At 60 dpi one output pixel is ten device pixels.
  const QImage page1 = RenderPdfPage(path, 1, 60, dir_.path());
  ASSERT_FALSE(page1.isNull());
  EXPECT_LT(Darkest(page1, QRect(60, 60, 60, 85)), 80) << "the 8 is on page 1";
  EXPECT_EQ(InkOutside(page1, {QRect(59, 59, 62, 87)}), 0);
  const QImage page2 = RenderPdfPage(path, 2, 60, dir_.path());
  EXPECT_LT(Darkest(page2, QRect(100, 299, 100, 3)), 80) << "the line is on page 2";
  EXPECT_EQ(InkOutside(page2, {QRect(55, 296, 250, 8)}), 0);
}

// The first draw of a glyph embeds the glyph face, the first draw of the cup its picture; each
// further draw only refers to what is embedded.
TEST_F(QtCanvasTest, PdfEmbedsTheGlyphFaceAndEachPictureOncePerFile) {
  struct Case {
    Picture picture;
    QByteArray embedded;  // what the file holds once
  };
  for (const Case& c : {Case{Picture::Digit7, "/FontFile2"}, Case{Picture::Cup, "/Subtype /Image"}}) {
    SCOPED_TRACE(std::string(PictureName(c.picture)));
    const qint64 empty = PdfSizeWithDraws(Path("none.pdf"), 0, c.picture);
    const qint64 one = PdfSizeWithDraws(Path("one.pdf"), 1, c.picture);
    const qint64 many = PdfSizeWithDraws(Path("many.pdf"), 500, c.picture);
    const qint64 first = one - empty;
    const double per_draw = double(many - one) / 499;
    ASSERT_GT(first, 500) << "one draw embeds the face or the picture";
    EXPECT_LT(per_draw, first / 10.0) << "each further draw must only refer to what is embedded";
    // Every object in the open, as qpdf writes the file uncompressed.
    const QByteArray pdf = RunTool("qpdf", {"--qdf", "--object-streams=disable", Path("many.pdf"), "-"}).toLatin1();
    EXPECT_EQ(CountOf(pdf, c.embedded), 1);
    EXPECT_EQ(CountOf(pdf, "/Subtype /Image"), c.picture == Picture::Cup ? 1 : 0);
  }
}

TEST_F(QtCanvasTest, PngGivesOneWhitePagePerDocumentWithTheInkWhereDrawn) {
  const QString out = Path("previews");
  auto png = QtCanvas::ForPngDirectory(out.toStdString(), 200, 300, 600);
  EXPECT_EQ(png->PageWidth(), 200);
  EXPECT_EQ(png->PageHeight(), 300);
  png->BeginDoc();
  png->StretchDraw({20, 20, 80, 120}, Picture::Digit8);
  png->StretchDraw({150, 150, 120, 200}, Picture::Digit8);  // inverted: nothing
  png->StretchDraw({150, 150, 190, 150}, Picture::Digit8);  // empty: nothing
  png->EndDoc();
  png->BeginDoc();
  png->SetPenWidth(4);
  png->MoveTo(10, 250);
  png->LineTo(190, 250);
  png->SetFontHeight(30);
  png->TextOut(20, 150, "商");
  png->EndDoc();
  ASSERT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());

  const QStringList files = QDir(out).entryList(QDir::Files);
  ASSERT_EQ(files, QStringList({"page-001.png", "page-002.png"}));
  EXPECT_EQ(png->Files().size(), 2u);
  const QImage page1(QDir(out).filePath("page-001.png"));
  const QImage page2(QDir(out).filePath("page-002.png"));
  ASSERT_EQ(page1.size(), QSize(200, 300));
  ASSERT_EQ(page2.size(), QSize(200, 300));
  const QImage p1 = page1.convertToFormat(QImage::Format_Grayscale8);
  const QImage p2 = page2.convertToFormat(QImage::Format_Grayscale8);

  EXPECT_LT(Darkest(p1, QRect(20, 20, 60, 100)), 60) << "the 8";
  EXPECT_EQ(Darkest(p1, QRect(0, 0, 200, 20)), 255) << "white above the picture";
  EXPECT_EQ(Darkest(p1, QRect(0, 120, 200, 180)), 255) << "white below, where the empty and inverted rectangles were";
  EXPECT_EQ(Darkest(p1, QRect(80, 0, 120, 300)), 255) << "white to its right";

  EXPECT_LT(Darkest(p2, QRect(10, 248, 180, 4)), 60) << "the line";
  EXPECT_LT(Darkest(p2, QRect(20, 150, 40, 34)), 100) << "the text below and right of its top-left corner";
  EXPECT_EQ(Darkest(p2, QRect(0, 0, 200, 149)), 255) << "nothing above the text's top";
  EXPECT_EQ(InkOutside(p2, {QRect(18, 148, 50, 40), QRect(6, 246, 188, 8)}), 0);
}

TEST_F(QtCanvasTest, QPrinterTakesAllDocumentsAsPagesOfOneJobOnItsPrintableArea) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path("preview.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);  // the backend must switch this off
  auto backend = QtCanvas::ForPrinter(printer, PrinterJobs::AllInOne);
  EXPECT_FALSE(printer.fullPage());
  const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
  EXPECT_EQ(backend->PageWidth(), printer.width());
  EXPECT_LE(backend->PageWidth(), paper.width());
  for (int doc = 0; doc < 2; ++doc) {
    backend->BeginDoc();
    backend->StretchDraw({0, 0, 300, 420}, Picture::Circled1);
    backend->EndDoc();
  }
  ASSERT_TRUE(backend->Finish()) << ::testing::PrintToString(backend->Error());
  EXPECT_EQ(ReadPdfInfo(Path("preview.pdf")).pages, 2);
}

TEST_F(QtCanvasTest, QPrinterStartsOneJobPerDocument) {
  // A printer that writes a PDF file replaces the file with each job: after two documents the
  // file holds the last one only, which is how one job per document shows here.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path("job.pdf"));
  auto backend = QtCanvas::ForPrinter(printer, PrinterJobs::OnePerDocument);
  for (int doc = 0; doc < 2; ++doc) {
    backend->BeginDoc();
    backend->StretchDraw({0, 0, 300, 420}, CircledPicture(2));
    backend->EndDoc();
    EXPECT_EQ(ReadPdfInfo(Path("job.pdf")).pages, 1) << "the job of document " << doc + 1 << " is complete";
  }
  EXPECT_TRUE(backend->Finish()) << ::testing::PrintToString(backend->Error());
  EXPECT_EQ(backend->Documents(), 2);
}

TEST_F(QtCanvasTest, UnwritableOutputIsAnErrorAndLeavesNoFile) {
  // A regular file where a directory should be: unwritable even for root.
  QFile blocker(Path("not-a-directory"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const std::string pdf_path = Path("not-a-directory/sheets.pdf").toStdString();
  const std::string png_dir = Path("not-a-directory/previews").toStdString();

  std::vector<std::unique_ptr<OutputCanvas>> targets;
  targets.push_back(MakePdfFile(pdf_path, PageSetup{}));
  targets.push_back(QtCanvas::ForPngDirectory(png_dir, 100, 100, 600));
  for (auto& target : targets) {
    EXPECT_TRUE(target->Error().has_value());
    target->BeginDoc();
    target->StretchDraw({0, 0, 50, 50}, Picture::Digit1);
    target->EndDoc();
    EXPECT_EQ(target->Documents(), 0) << "drawing after a failure is ignored";
    EXPECT_FALSE(target->Finish());
    EXPECT_TRUE(target->Files().empty());
  }
  EXPECT_EQ(Entries(), QStringList{"not-a-directory"});

  // A printer set up to print into that file: the file's fault with the system's reason, not
  // a printer refusing the job.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf_path));
  auto job = QtCanvas::ForPrinter(printer, PrinterJobs::OnePerDocument);
  job->BeginDoc();
  job->EndDoc();
  ASSERT_TRUE(job->Error().has_value());
  EXPECT_EQ(job->Error()->fault, DeviceFault::CannotCreate);
  EXPECT_EQ(job->Error()->target, pdf_path);
  EXPECT_EQ(job->Error()->reason, std::strerror(ENOTDIR));
  EXPECT_EQ(Entries(), QStringList{"not-a-directory"});
}

TEST_F(QtCanvasTest, UnfinishedOrEmptyPdfLeavesNothingBehind) {
  {
    auto pdf = MakePdfFile(Path("dropped.pdf").toStdString(), PageSetup{});
    pdf->BeginDoc();
    pdf->StretchDraw({0, 0, 101, 142}, Picture::Digit3);
    pdf->EndDoc();
  }  // destroyed without Finish
  {
    auto pdf = MakePdfFile(Path("empty.pdf").toStdString(), PageSetup{});
    EXPECT_TRUE(pdf->Finish());
    EXPECT_TRUE(pdf->Files().empty());
  }
  EXPECT_EQ(Entries(), QStringList{}) << "neither the files nor their temporary copies remain";
}

// A print queue's page as a run must lay it out: the printable area known without a device equals
// the page the queue's backend reports, for each paper, orientation, resolution and margins.
struct QueuePageCase {
  const char* name;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  int dpi;
  QMarginsF margins_mm;
  bool full_page;
};

class QueuePrintableArea : public ::testing::TestWithParam<QueuePageCase> {};

TEST_P(QueuePrintableArea, EqualsTheQueueBackendsPageWithoutOpeningIt) {
  const QueuePageCase& c = GetParam();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(c.paper));
  printer.setPageOrientation(c.orientation);
  printer.setResolution(c.dpi);
  printer.setPageMargins(c.margins_mm, QPageLayout::Millimeter);
  printer.setFullPage(c.full_page);
  const QSize area = PrintableArea(printer);
  auto backend = MakePrintQueue(printer, 1);
  EXPECT_EQ(area, QSize(backend->PageWidth(), backend->PageHeight()));
  // The margins are taken off the paper, in the paper's orientation (Qt keeps the page and its
  // margins in whole points, so each side may be off by up to a point).
  QPageLayout paper = printer.pageLayout();
  paper.setMargins(QMarginsF());
  const QSize whole = paper.fullRectPixels(c.dpi).size();
  const double px_per_mm = c.dpi / 25.4, points = 3 * c.dpi / 72.0;
  EXPECT_NEAR(area.width(), whole.width() - (c.margins_mm.left() + c.margins_mm.right()) * px_per_mm, points);
  EXPECT_NEAR(area.height(), whole.height() - (c.margins_mm.top() + c.margins_mm.bottom()) * px_per_mm, points);
  EXPECT_EQ(backend->Documents(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QueuePrintableArea,
    ::testing::Values(
        QueuePageCase{"A4PortraitNoMargins", QPageSize::A4, QPageLayout::Portrait, 600, {0, 0, 0, 0}, false},
        QueuePageCase{"A4PortraitPrinterMargins", QPageSize::A4, QPageLayout::Portrait, 600, {4, 5, 6, 7}, false},
        QueuePageCase{"B5LandscapeAt300", QPageSize::B5, QPageLayout::Landscape, 300, {3, 3, 3, 10}, false},
        QueuePageCase{"LetterAt1200", QPageSize::Letter, QPageLayout::Portrait, 1200, {6.35, 6.35, 6.35, 6.35}, false},
        QueuePageCase{"A3FullPageSetStillInsideMargins", QPageSize::A3, QPageLayout::Portrait, 600, {5, 5, 5, 5},
                      true}),
    [](const ::testing::TestParamInfo<QueuePageCase>& info) { return std::string(info.param.name); });

// The same on a queue of the system's print service, with the margins its driver gives (the
// print-service script sets DOTDRILL_TEST_PRINTER).
TEST(QueuePrintableAreaOnTheSystemPrinter, EqualsTheQueueBackendsPage) {
  const char* queue = std::getenv("DOTDRILL_TEST_PRINTER");
  ASSERT_NE(queue, nullptr) << "set DOTDRILL_TEST_PRINTER to a print queue";
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(queue));
  ASSERT_FALSE(info.isNull()) << queue;
  for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    printer.setResolution(600);
    const QSize area = PrintableArea(printer);
    auto backend = MakePrintQueue(printer, 1);
    EXPECT_EQ(area, QSize(backend->PageWidth(), backend->PageHeight()));
    EXPECT_EQ(orientation == QPageLayout::Landscape, area.width() > area.height());
    EXPECT_LE(area.width() * area.height(), printer.pageLayout().fullRectPixels(600).size().width() *
                                                printer.pageLayout().fullRectPixels(600).size().height());
  }
}

// Every picture decodes from the built-in artwork at its stored size, with ink on white.
// ---- Pictures drawn again ---------------------------------------------------------------------

// The sheets draw every glyph several times into the same rectangle. The backend draws such a
// repeat once, as long as nothing was drawn in between; the trace keeps every call. Each case
// draws on page 1 (and page 2 where it begins a second document).
struct RepeatCase {
  const char* name;
  void (*draw)(Canvas&);
  int calls;       // StretchDraw calls, each a line of the trace
  int placements;  // pictures the PDF places
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

constexpr Rect kGlyph{300, 300, 445, 504};

class RepeatedPicture : public QtCanvasTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedPicture, IsPlacedOnceUnlessSomethingChangedBetween) {
  const RepeatCase& c = GetParam();
  const QString path = Path("repeat.pdf");
  auto pdf = MakePdfFile(path.toStdString(), PageSetup{});
  RecordingCanvas trace(*pdf);
  trace.BeginDoc();
  c.draw(trace);
  trace.EndDoc();
  ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());
  const auto& lines = trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("draw ", 0) == 0; }),
            c.calls);
  EXPECT_EQ(testing::PdfGlyphPlacements(path), c.placements);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedPicture,
    ::testing::Values(
        RepeatCase{"ThreeTimesTheSame", [](Canvas& p) { for (int i = 0; i < 3; ++i) p.StretchDraw(kGlyph, Picture::Digit4); }, 3, 1},
        RepeatCase{"AnotherPictureInTheSameRectangle",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.StretchDraw(kGlyph, Picture::Digit5);
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   3, 3},
        RepeatCase{"OnePixelToTheRight",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.StretchDraw({kGlyph.left + 1, kGlyph.top, kGlyph.right + 1, kGlyph.bottom}, Picture::Digit4);
                   },
                   2, 2},
        RepeatCase{"OnePixelTaller",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.StretchDraw({kGlyph.left, kGlyph.top, kGlyph.right, kGlyph.bottom + 1}, Picture::Digit4);
                   },
                   2, 2},
        RepeatCase{"ALineDrawnBetween",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.MoveTo(310, 400);
                     p.LineTo(430, 400);
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   2, 2},
        RepeatCase{"TextWrittenBetween",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.TextOut(310, 310, "商");
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   2, 2},
        RepeatCase{"OnlySettingsBetween",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.SetPenWidth(9);
                     p.SetFontHeight(50);
                     p.MoveTo(310, 400);
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   2, 1},
        RepeatCase{"OnTheNextPage",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.EndDoc();
                     p.BeginDoc();
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   2, 2},
        RepeatCase{"AfterADrawThatDrewNothing",
                   [](Canvas& p) {
                     p.StretchDraw(kGlyph, Picture::Digit4);
                     p.StretchDraw({500, 500, 400, 600}, Picture::Digit5);  // inverted: nothing
                     p.StretchDraw(kGlyph, Picture::Digit4);
                   },
                   3, 1}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// What is drawn over a picture between two draws of it is covered again by the second: the PNG
// page is the page of the picture alone.
TEST_F(QtCanvasTest, APictureDrawnAgainCoversWhatWasDrawnOverIt) {
  auto page = [this](const QString& name, void (*between)(Canvas&)) {
    const QString out = Path(name);
    auto png = QtCanvas::ForPngDirectory(out.toStdString(), 200, 300, 600);
    png->BeginDoc();
    png->StretchDraw({20, 20, 120, 160}, Picture::Digit0);
    if (between) {
      between(*png);
      png->StretchDraw({20, 20, 120, 160}, Picture::Digit0);
    }
    png->EndDoc();
    EXPECT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());
    return QImage(QDir(out).filePath("page-001.png")).convertToFormat(QImage::Format_Grayscale8);
  };
  const QImage alone = page("alone", nullptr);
  ASSERT_FALSE(alone.isNull());
  const QImage line = page("line", [](Canvas& p) {
    p.SetPenWidth(6);
    p.MoveTo(40, 90);
    p.LineTo(100, 90);
  });
  const QImage text = page("text", [](Canvas& p) {
    p.SetFontHeight(40);
    p.TextOut(40, 60, "商");
  });
  EXPECT_EQ(line, alone);
  EXPECT_EQ(text, alone);
}

// A page stays 8-bit grey until something is drawn on it in colour; then its pictures take the
// ink on a white ground, lines too, and black drawn after the ink is reset stays black. Every
// document starts in black.
TEST_F(QtCanvasTest, PngPagesTurnToColourOnlyWhereAColourIsDrawn) {
  const QString out = Path("colour");
  auto png = QtCanvas::ForPngDirectory(out.toStdString(), 300, 200, 600);
  png->BeginDoc();
  png->StretchDraw({20, 20, 80, 120}, Picture::Digit8);
  png->EndDoc();
  png->BeginDoc();
  png->StretchDraw({20, 20, 80, 120}, Picture::Digit8);
  png->SetColor(220, 0, 0);
  png->StretchDraw({120, 20, 180, 120}, Picture::Digit8);
  png->SetPenWidth(4);
  png->MoveTo(120, 160);
  png->LineTo(280, 160);
  png->SetColor(0, 0, 0);
  png->StretchDraw({220, 20, 280, 120}, Picture::Digit8);
  png->SetColor(220, 0, 0);  // left red at the end of the document
  png->EndDoc();
  png->BeginDoc();
  png->StretchDraw({20, 20, 80, 120}, Picture::Digit8);
  png->EndDoc();
  ASSERT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());

  const QImage grey(QDir(out).filePath("page-001.png"));
  const QImage colour(QDir(out).filePath("page-002.png"));
  const QImage black_again(QDir(out).filePath("page-003.png"));
  EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(black_again.format(), QImage::Format_Grayscale8);
  ASSERT_FALSE(colour.isGrayscale());

  // The most saturated pixel of a region: the largest red minus green.
  auto reddest = [&](const QRect& r) {
    int most = -255;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = colour.pixelColor(x, y);
        most = std::max(most, c.red() - c.green());
      }
    return most;
  };
  const QImage colour_grey = colour.convertToFormat(QImage::Format_Grayscale8);
  EXPECT_GT(reddest(QRect(120, 20, 60, 100)), 150) << "the red 8";
  EXPECT_GT(reddest(QRect(120, 157, 160, 6)), 150) << "the red line";
  EXPECT_LT(Darkest(colour_grey, QRect(20, 20, 60, 100)), 60) << "the black 8 before the ink";
  EXPECT_LT(Darkest(colour_grey, QRect(220, 20, 60, 100)), 60) << "the black 8 after it";
  EXPECT_LT(reddest(QRect(20, 20, 60, 100)), 10);
  EXPECT_LT(reddest(QRect(220, 20, 60, 100)), 10);
  EXPECT_EQ(colour.pixelColor(5, 5), QColor(Qt::white)) << "the ground stays white";
  EXPECT_EQ(colour.pixelColor(122, 22), QColor(Qt::white)) << "the red picture's own ground stays white";
}

// The resolution a PNG file states (its pHYs chunk): pixels per metre across and down, or
// nothing when the file has none or says no unit.
std::optional<std::pair<quint32, quint32>> StatedPixelsPerMetre(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray png = file.readAll();
  const qsizetype at = png.indexOf("pHYs");
  if (at < 4 || at + 13 > png.size() || png[at + 12] != 1) return std::nullopt;
  auto big_endian = [&](qsizetype from) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | quint8(png[from + i]);
    return v;
  };
  return std::pair{big_endian(at + 4), big_endian(at + 8)};
}

// Every page says the resolution it was drawn at, a grey page and one turned to colour alike, so
// a viewer or a print dialog shows it at its size on paper.
class PngResolution : public ::testing::TestWithParam<int> {};

TEST_P(PngResolution, EveryPageStatesTheDpiItWasDrawnAt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const int dpi = GetParam();
  auto png = QtCanvas::ForPngDirectory(dir.filePath("pages").toStdString(), 60, 40, dpi);
  png->BeginDoc();
  png->StretchDraw({5, 5, 25, 35}, Picture::Digit3);
  png->EndDoc();
  png->BeginDoc();
  png->SetColor(220, 0, 0);
  png->StretchDraw({5, 5, 25, 35}, Picture::Digit3);
  png->EndDoc();
  ASSERT_TRUE(png->Finish()) << ::testing::PrintToString(png->Error());
  for (const char* name : {"page-001.png", "page-002.png"}) {
    SCOPED_TRACE(name);
    const auto stated = StatedPixelsPerMetre(QDir(dir.filePath("pages")).filePath(name));
    ASSERT_TRUE(stated.has_value()) << "no pHYs chunk in metres";
    EXPECT_EQ(stated->first, stated->second) << "square pixels";
    EXPECT_EQ(std::lround(stated->first * 0.0254), dpi);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, PngResolution, ::testing::Values(1, 60, 96, 150, 300, 600, 2400),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

// A process short of address space cannot start threads, which Qt's large fills, scalings and
// conversions of a page image ask for; every PNG run still ends, by success or by one line
// saying memory ran out, and the red copy's page still turns to colour. The limits climb from
// where the program barely runs to where it succeeds; none may leave it waiting.
struct LimitedPngRun {
  const char* name;
  bool red_copy;
  int dpi;
};

class PngUnderAddressSpaceLimit : public QtCanvasTest, public ::testing::WithParamInterface<LimitedPngRun> {};

TEST_P(PngUnderAddressSpaceLimit, EndsWithOneLineOrPrints) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space when the program starts";
#endif
  const LimitedPngRun& c = GetParam();
  QStringList args = {"print", "--category", "11", "--count", "10", "--dpi", QString::number(c.dpi),
                      "--seed", "3", "--png", "pages"};
  if (c.red_copy) args << "--answers" << "--red-answers";
  bool succeeded = false;
  int short_of_memory = 0;
  for (int megabytes = 64; megabytes <= 1024 && !succeeded; megabytes += 16) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    QProcess run;
    run.setWorkingDirectory(dir_.path());
    run.setChildProcessModifier([megabytes] {
      const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
      ::setrlimit(RLIMIT_AS, &limit);
    });
    run.start(DOTDRILL_BINARY, args);
    ASSERT_TRUE(run.waitForStarted(10000));
    if (!run.waitForFinished(60000)) {
      run.kill();
      run.waitForFinished(10000);
      FAIL() << "still running after 60 s";
    }
    if (run.exitCode() == 127) continue;  // the loader could not map the libraries
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(run.readAllStandardError());
    succeeded = run.exitCode() == 0;
    if (!succeeded) {
      ASSERT_EQ(run.exitCode(), 1) << err.toStdString();
      EXPECT_EQ(err.count("dotdrill: "), 1) << err.toStdString();
      short_of_memory += err.contains("memory");
    }
  }
  ASSERT_TRUE(succeeded);
  EXPECT_GT(short_of_memory, 0) << "no limit was tight enough to fail the run";
  // The pages' formats as their headers say (a 600-dpi page is more than Qt reads by default).
  const auto format = [this](const char* name) { return QImageReader(QDir(Path("pages")).filePath(name)).imageFormat(); };
  EXPECT_EQ(format("page-001.png"), QImage::Format_Grayscale8);
  if (c.red_copy) EXPECT_EQ(format("page-002.png"), QImage::Format_RGB32) << "the red copy's page is in colour";
}

INSTANTIATE_TEST_SUITE_P(InkAndDpi, PngUnderAddressSpaceLimit,
                         ::testing::Values(LimitedPngRun{"Grey150dpi", false, 150}, LimitedPngRun{"Grey600dpi", false, 600},
                                           LimitedPngRun{"RedCopy100dpi", true, 100},
                                           LimitedPngRun{"RedCopy600dpi", true, 600}),
                         [](const ::testing::TestParamInfo<LimitedPngRun>& info) { return std::string(info.param.name); });

// The work runs on one of the global pool's threads (where Qt does its own pieces inline), a
// nested call runs inline on that same thread, and what the work throws reaches the caller.
TEST(PoolThread, RunsTheWorkOnThePoolAndPassesOnWhatItThrows) {
  const auto on_pool = [] { return QThreadPool::globalInstance()->contains(QThread::currentThread()); };
  ASSERT_FALSE(on_pool());
  bool outer_on_pool = false, inner_on_pool = false;
  QThread* outer = nullptr;
  QThread* inner = nullptr;
  ASSERT_TRUE(RunOnPoolThread(
      [&] {
        outer_on_pool = on_pool();
        outer = QThread::currentThread();
        EXPECT_TRUE(RunOnPoolThread(
            [&] {
              inner_on_pool = on_pool();
              inner = QThread::currentThread();
            },
            std::chrono::seconds(10)));
      },
      std::chrono::seconds(10)));
  EXPECT_TRUE(outer_on_pool);
  EXPECT_TRUE(inner_on_pool);
  EXPECT_EQ(inner, outer) << "a nested call runs inline";
  EXPECT_THROW(RunOnPoolThread([] { throw std::runtime_error("thrown on the pool"); }, std::chrono::seconds(10)),
               std::runtime_error);
}

TEST(BuiltInArtwork, EveryPictureHasItsStoredSize) {
  auto stored_size = [](Picture p) {
    switch (p) {
      case Picture::Point: return QSize(34, 142);
      case Picture::LParen:
      case Picture::RParen: return QSize(35, 113);
      case Picture::Name: return QSize(264, 106);
      case Picture::Month:
      case Picture::Day:
      case Picture::Score: return QSize(132, 106);
      case Picture::Amari: return QSize(360, 106);
      case Picture::Cup: return QSize(319, 345);
      case Picture::Ellipsis: return QSize(61, 142);
      default: return QSize(101, 142);  // digits, signs and circled numbers
    }
  };
  for (int i = 1; i < kPictureCount; ++i) {
    const Picture p = static_cast<Picture>(i);
    SCOPED_TRACE(std::string(PictureName(p)));
    const QImage& image = BuiltInArtwork().Image(p);
    ASSERT_FALSE(image.isNull()) << PictureFileName(p).toStdString();
    EXPECT_EQ(image.size(), stored_size(p));
    EXPECT_TRUE(image.isGrayscale());
    EXPECT_LT(Darkest(image, image.rect()), 80) << "dark strokes";
    EXPECT_GT(image.pixelColor(0, 0).value(), 235) << "white margins";
    EXPECT_EQ(&BuiltInArtwork().Image(p), &image) << "decoded once: the same image every time";
  }
  EXPECT_TRUE(BuiltInArtwork().Image(Picture::None).isNull());
  EXPECT_EQ(BuiltInArtwork().Error(), std::nullopt);
}

}  // namespace
}  // namespace dotdrill::qt
