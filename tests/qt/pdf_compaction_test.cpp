// The compaction of the PDF files Qt's writer makes: grey pictures come out as 8-bit grey with
// exactly their pixels, colour pictures keep their colour, the cross-reference stream finds every
// object, and a file that is not laid out as Qt writes it is left alone. Pictures are read
// back with poppler's pdfimages.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cctype>
#include <string>

#include "platform/qt/artwork.h"
#include "platform/qt/pdf_compaction.h"
#include "platform/qt/qt_canvas.h"
#include "qt/pdf_tools.h"
#include "qt/qt_test_app.h"

namespace dotdrill::qt {
namespace {

using testing::RunTool;

// One embedded picture as pdfimages lists it and extracts it.
struct Embedded {
  QString colour;    // "gray", "rgb"
  QString encoding;  // "image" (deflated), "jpeg"
  QImage pixels;
};

// The pictures embedded in the PDF file `path`, in the order of their objects.
std::vector<Embedded> EmbeddedPictures(const QString& path, const QString& scratch) {
  std::vector<Embedded> pictures;
  const QStringList lines = RunTool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {  // after two heading lines
    const QStringList f = lines[i].split(' ', Qt::SkipEmptyParts);
    if (f.size() > 8) pictures.push_back({f[5], f[8], {}});
  }
  const QString prefix = QDir(scratch).filePath("picture");
  RunTool("pdfimages", {"-png", path, prefix});
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i].pixels = QImage(prefix + QStringLiteral("-%1.png").arg(i, 3, 10, QChar('0')));
  return pictures;
}

// The number after `key ` in the dictionary at `at` of `pdf`, or -1.
qint64 NumberAfter(const QByteArray& pdf, qsizetype at, const QByteArray& key) {
  const qsizetype found = pdf.indexOf(key + ' ', at);
  const qsizetype end = pdf.indexOf(">>\nstream\n", at);
  if (found < 0 || found > end) return -1;
  const qsizetype from = found + key.size() + 1;
  qsizetype to = from;
  while (to < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[to]))) ++to;
  return to > from ? pdf.mid(from, to - from).toLongLong() : -1;
}

// The inflated stream of the object at `at` of `pdf`.
QByteArray StreamAt(const QByteArray& pdf, qsizetype at) {
  const qsizetype data = pdf.indexOf(">>\nstream\n", at) + 10;
  QByteArray framed("\x00\x10\x00\x00", 4);  // qUncompress's size hint
  framed += pdf.mid(data, NumberAfter(pdf, at, "/Length"));
  return qUncompress(framed);
}

// Every object the cross-reference stream of `pdf` lists is where it says: at its offset, or
// in its object stream at its index.
::testing::AssertionResult CrossReferencesHold(const QByteArray& pdf) {
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  if (startxref < 0) return ::testing::AssertionFailure() << "no startxref";
  const qsizetype xref = pdf.mid(startxref + 10, pdf.indexOf('\n', startxref + 10) - startxref - 10).toLongLong();
  if (!pdf.mid(xref, 200).contains("/Type /XRef") || !pdf.mid(xref, 200).contains("/W [1 4 2]"))
    return ::testing::AssertionFailure() << "no cross-reference stream at " << xref;
  const QByteArray table = StreamAt(pdf, xref);
  const qint64 size = NumberAfter(pdf, xref, "/Size");
  if (table.size() != size * 7) return ::testing::AssertionFailure() << "table of " << table.size() << " bytes";
  auto field = [&table](qint64 n, int from, int bytes) {
    qint64 value = 0;
    for (int i = 0; i < bytes; ++i) value = value * 256 + static_cast<uchar>(table[n * 7 + from + i]);
    return value;
  };
  for (qint64 n = 1; n < size; ++n) {
    const int type = int(field(n, 0, 1));
    const qint64 where = field(n, 1, 4), index = field(n, 5, 2);
    const QByteArray opening = QByteArray::number(n) + " 0 obj\n";
    if (type == 1 && pdf.mid(where, opening.size()) != opening)
      return ::testing::AssertionFailure() << "object " << n << " is not at " << where;
    if (type == 2) {
      if (field(where, 0, 1) != 1) return ::testing::AssertionFailure() << "object stream " << where << " not listed";
      const qsizetype stream_at = field(where, 1, 4);
      const QList<QByteArray> numbers = StreamAt(pdf, stream_at)
                                            .left(NumberAfter(pdf, stream_at, "/First"))
                                            .simplified()
                                            .split(' ');
      if (numbers.value(index * 2) != QByteArray::number(n))
        return ::testing::AssertionFailure() << "object " << n << " is not number " << index << " of " << where;
    }
  }
  return ::testing::AssertionSuccess();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfCompactionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// A sheet with its answer written in red: the glyphs come out as text of the glyph face, the
// one picture that has no outline (the cup) grey with exactly the artwork's pixels in black and
// in colour in red, and the page shows the red where it was drawn.
TEST_F(PdfCompactionTest, BackendStoresBlackPicturesGreyAndExactAndRedOnesInColour) {
  const QString path = Path("sheet.pdf");
  auto pdf = QtCanvas::ForPdfFile(path.toStdString(), PageSetup{});
  pdf->BeginDoc();
  pdf->StretchDraw({600, 600, 701, 742}, Picture::Digit3);
  pdf->StretchDraw({800, 600, 1119, 945}, Picture::Cup);
  pdf->SetColor(220, 0, 0);
  pdf->StretchDraw({1200, 600, 1301, 742}, Picture::Digit3);
  pdf->StretchDraw({1400, 600, 1719, 945}, Picture::Cup);
  pdf->EndDoc();
  ASSERT_TRUE(pdf->Finish()) << ::testing::PrintToString(pdf->Error());

  EXPECT_TRUE(CrossReferencesHold(ReadFile(path)));
  const std::vector<Embedded> pictures = EmbeddedPictures(path, dir_.path());
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].colour, "gray");
  EXPECT_EQ(pictures[0].encoding, "image");
  EXPECT_EQ(pictures[0].pixels.convertToFormat(QImage::Format_Grayscale8), BuiltInArtwork().Image(Picture::Cup));
  EXPECT_EQ(pictures[1].colour, "rgb");
  EXPECT_EQ(testing::PdfGlyphPlacements(path), 4) << "two digits drawn as text and two cups";

  const QString prefix = Path("render");
  RunTool("pdftoppm", {"-r", "150", "-singlefile", path, prefix});  // 4 device pixels a pixel
  const QImage page(prefix + ".ppm");
  ASSERT_FALSE(page.isNull());
  int reddest = -255, darkest = 255;
  for (int y = 150; y < 185; ++y)
    for (int x = 300; x < 325; ++x) {
      const QColor c = page.pixelColor(x, y);
      reddest = std::max(reddest, c.red() - c.green());
    }
  for (int y = 150; y < 185; ++y)
    for (int x = 150; x < 175; ++x) darkest = std::min(darkest, qGray(page.pixel(x, y)));
  EXPECT_GT(reddest, 150) << "the red 3";
  EXPECT_LT(darkest, 100) << "the black 3";
}

// Pictures drawn losslessly into Qt's writer, then compacted: a picture whose pixels are all grey
// becomes grey, one with a single coloured pixel stays colour; both keep every pixel.
struct PictureRow {
  const char* name;
  QImage (*make)();
  const char* colour;
};

void PrintTo(const PictureRow& row, std::ostream* os) { *os << row.name; }

QImage GreyRamp() {
  QImage image(40, 30, QImage::Format_Grayscale8);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.scanLine(y)[x] = uchar(x * 6 + y);
  return image;
}
QImage GreyInColourFormat() { return GreyRamp().convertToFormat(QImage::Format_RGB32); }
QImage GreyButOnePixel() {
  QImage image = GreyInColourFormat();
  image.setPixel(17, 11, qRgb(200, 40, 40));
  return image;
}

// A PDF as Qt writes it, in memory: `image` drawn losslessly, and a line under it when asked.
QByteArray LosslessPdf(const QImage& image, bool with_line) {
  QByteArray written;
  QBuffer buffer(&written);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(100, 100, 400, 300), image);
    if (with_line) painter.drawLine(100, 500, 600, 500);
  }
  return written;
}

class CompactedPicture : public PdfCompactionTest, public ::testing::WithParamInterface<PictureRow> {};

TEST_P(CompactedPicture, KeepsEveryPixelAndIsGreyOnlyWhenAllPixelsAre) {
  const QImage image = GetParam().make();
  const QByteArray written = LosslessPdf(image, /*with_line=*/true);
  const std::optional<QByteArray> compacted = CompactPdf(written);
  ASSERT_TRUE(compacted.has_value());
  EXPECT_LE(compacted->size(), written.size());
  EXPECT_TRUE(CrossReferencesHold(*compacted));

  QFile file(Path("compacted.pdf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(*compacted);
  file.close();
  const std::vector<Embedded> pictures = EmbeddedPictures(file.fileName(), dir_.path());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].colour, GetParam().colour);
  EXPECT_EQ(pictures[0].encoding, "image");
  EXPECT_EQ(pictures[0].pixels.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Pictures, CompactedPicture,
                         ::testing::Values(PictureRow{"GreyImage", GreyRamp, "gray"},
                                           PictureRow{"GreyPixelsInAColourImage", GreyInColourFormat, "gray"},
                                           PictureRow{"OneColouredPixel", GreyButOnePixel, "rgb"}),
                         [](const ::testing::TestParamInfo<PictureRow>& info) { return std::string(info.param.name); });

// Files that are not laid out as Qt's writer lays them out are not compacted.
struct DamageRow {
  const char* name;
  QByteArray (*damage)(QByteArray pdf);
};

void PrintTo(const DamageRow& row, std::ostream* os) { *os << row.name; }

// `pdf` with the decimal number at `at` changed by `by`, in as many digits as it had.
QByteArray Renumbered(QByteArray pdf, qsizetype at, int by) {
  qsizetype end = at;
  while (end < pdf.size() && pdf[end] >= '0' && pdf[end] <= '9') ++end;
  const qsizetype digits = end - at;
  QByteArray changed = QByteArray::number(pdf.mid(at, digits).toLongLong() + by).rightJustified(digits, '0');
  if (changed.size() != digits) changed = QByteArray::number(pdf.mid(at, digits).toLongLong() - by);
  return pdf.replace(at, digits, changed);
}

class DamagedPdf : public ::testing::TestWithParam<DamageRow> {};

TEST_P(DamagedPdf, IsNotCompacted) {
  const QByteArray written = LosslessPdf(GreyRamp(), /*with_line=*/false);
  ASSERT_TRUE(CompactPdf(written).has_value()) << "the undamaged file is compacted";
  EXPECT_EQ(CompactPdf(GetParam().damage(written)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPdf,
    ::testing::Values(
        DamageRow{"NotAPdf", [](QByteArray) { return QByteArray("hello\n"); }},
        DamageRow{"CutInHalf", [](QByteArray pdf) { return pdf.left(pdf.size() / 2); }},
        DamageRow{"StreamLengthOffByOne",
                  [](QByteArray pdf) {
                    // The first stream's length, held in an object of its own, one more.
                    const qsizetype ref = pdf.indexOf("/Length ") + 8;
                    const QByteArray held = pdf.mid(ref, pdf.indexOf(' ', ref) - ref) + " 0 obj\n";
                    const qsizetype at = pdf.indexOf("\n" + held) + 1 + held.size();
                    return Renumbered(pdf, at, +1);
                  }},
        DamageRow{"TableOffByOne",
                  [](QByteArray pdf) { return Renumbered(pdf, pdf.lastIndexOf("startxref\n") + 10, +1); }},
        DamageRow{"ObjectNotWhereTheTableSays",
                  [](QByteArray pdf) {
                    // The first object's entry, after "xref", the count and the free entry.
                    const qsizetype xref = pdf.lastIndexOf("xref\n0 ");
                    return Renumbered(pdf, pdf.indexOf('\n', xref + 5) + 1 + 20, +1);
                  }}),
    [](const ::testing::TestParamInfo<DamageRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill::qt
