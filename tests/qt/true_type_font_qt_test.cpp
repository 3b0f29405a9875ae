// The PDF writer's TrueType reader against Qt (and FreeType under it) on the program's own faces:
// its subsets load in FreeType with every outline as it was, and its metrics, text cells and glyph
// positions are the ones Qt's PDF writer works with.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pdf/true_type_font.h"
#include "platform/qt/artwork.h"
#include "platform/qt/canvas_text.h"
#include "qt/qt_test_app.h"
#include "sheets/division_sheet_parts.h"

namespace dotdrill::pdf {
namespace {

std::string FaceBytes(const char* resource) {
  QFile file(QString::fromLatin1(resource));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource;
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QRawFont RawFont(const std::string& bytes, qreal pixel_size) {
  return QRawFont(QByteArray(bytes.data(), qsizetype(bytes.size())), pixel_size, QFont::PreferNoHinting);
}

// Where the table `tag` of a font file starts, and where its record in the directory is.
std::uint32_t TableOffset(const std::string& bytes, const char* tag, std::size_t* record = nullptr) {
  const auto u = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  for (std::uint32_t i = 0; i < u(4, 2); ++i)
    if (std::memcmp(bytes.data() + 12 + 16 * i, tag, 4) == 0) {
      if (record) *record = 12 + 16 * i;
      return u(12 + 16 * i + 8, 4);
    }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
void Put16(std::string& bytes, std::size_t at, int value) {
  bytes[at] = char((value >> 8) & 0xFF);
  bytes[at + 1] = char(value & 0xFF);
}

// Every glyph but .notdef, in order, and the same again: enough glyph data for long loca offsets.
std::vector<std::uint16_t> AllGlyphs(const TrueTypeFont& face, int times) {
  std::vector<std::uint16_t> glyphs;
  for (int t = 0; t < times; ++t)
    for (int g = 1; g < face.GlyphCount(); ++g) glyphs.push_back(std::uint16_t(g));
  return glyphs;
}

struct SubsetCase {
  const char* name;
  const char* face;
  std::vector<std::uint16_t> (*glyphs)(const TrueTypeFont&);
  bool long_offsets = false;
};

void PrintTo(const SubsetCase& c, std::ostream* os) { *os << c.name; }

class SubsetInFreeTypeTest : public ::testing::TestWithParam<SubsetCase> {};

// Each kept glyph's outline and advance in the subset, loaded by FreeType through QRawFont, are
// those of the glyph it was in the whole face.
TEST_P(SubsetInFreeTypeTest, KeepsEveryOutlineAndAdvance) {
  const std::string bytes = FaceBytes(GetParam().face);
  const auto face = TrueTypeFont::Read(bytes);
  ASSERT_TRUE(face);
  const std::vector<std::uint16_t> glyphs = GetParam().glyphs(*face);
  const auto subset = face->Subset(glyphs);
  ASSERT_TRUE(subset);
  const auto reread = TrueTypeFont::Read(*subset);
  ASSERT_TRUE(reread);
  const std::uint32_t head = TableOffset(*subset, "head");
  EXPECT_EQ((*subset)[head + 51], GetParam().long_offsets ? 1 : 0) << "loca's format";

  const QRawFont whole = RawFont(bytes, 200);
  const QRawFont cut = RawFont(*subset, 200);
  ASSERT_TRUE(whole.isValid());
  ASSERT_TRUE(cut.isValid()) << "FreeType refused the subset";
  // The old glyph behind each new one: .notdef, then the glyphs asked for (the parts of
  // composites after them are checked on their own below).
  std::vector<std::uint16_t> old{0};
  old.insert(old.end(), glyphs.begin(), glyphs.end());
  ASSERT_GE(reread->GlyphCount(), int(old.size()));
  for (std::size_t g = 0; g < old.size(); ++g) {
    SCOPED_TRACE("new glyph " + std::to_string(g) + ", old glyph " + std::to_string(old[g]));
    ASSERT_EQ(cut.pathForGlyph(quint32(g)), whole.pathForGlyph(old[g]));
    ASSERT_EQ(cut.advancesForGlyphIndexes(QList<quint32>{quint32(g)}, QRawFont::UseDesignMetrics),
              whole.advancesForGlyphIndexes(QList<quint32>{old[g]}, QRawFont::UseDesignMetrics));
  }
}

std::vector<std::uint16_t> SentenceGlyphs(const TrueTypeFont& face) {
  std::vector<std::uint16_t> glyphs;
  for (const SetGlyph& g : SetLine(face, InstructionSentence(DivisionMode::RoundedToTenths)))
    if (std::find(glyphs.begin(), glyphs.end(), g.glyph) == glyphs.end()) glyphs.push_back(g.glyph);
  return glyphs;
}
std::vector<std::uint16_t> EveryGlyphOnce(const TrueTypeFont& face) { return AllGlyphs(face, 1); }
std::vector<std::uint16_t> EveryGlyphTwice(const TrueTypeFont& face) { return AllGlyphs(face, 2); }
// The glyph face's composite (its last glyph) alone, so that its part is appended.
std::vector<std::uint16_t> LastGlyphOnly(const TrueTypeFont& face) {
  return {std::uint16_t(face.GlyphCount() - 1)};
}

INSTANTIATE_TEST_SUITE_P(
    Faces, SubsetInFreeTypeTest,
    ::testing::Values(SubsetCase{"SentenceOfTextFace", qt::kBuiltInFace, SentenceGlyphs},
                      SubsetCase{"WholeTextFaceTwiceWithLongOffsets", qt::kBuiltInFace, EveryGlyphTwice, true},
                      SubsetCase{"WholeGlyphFace", qt::kBuiltInGlyphFace, EveryGlyphOnce},
                      SubsetCase{"CompositeWithoutItsPart", qt::kBuiltInGlyphFace, LastGlyphOnly}),
    [](const auto& info) { return std::string(info.param.name); });

// The composite's part, appended after it, draws what the part drew in the whole face, and the
// composite still draws itself through the renumbered reference.
TEST(CompositeSubsetTest, PartFollowsRenumbered) {
  const std::string bytes = FaceBytes(qt::kBuiltInGlyphFace);
  const auto face = TrueTypeFont::Read(bytes);
  ASSERT_TRUE(face);
  const std::uint16_t composite = std::uint16_t(face->GlyphCount() - 1);
  const auto subset = face->Subset({composite});
  ASSERT_TRUE(subset);
  const QRawFont whole = RawFont(bytes, 200);
  const QRawFont cut = RawFont(*subset, 200);
  ASSERT_TRUE(cut.isValid());
  ASSERT_EQ(TrueTypeFont::Read(*subset)->GlyphCount(), 3) << "the composite's one part appended";
  EXPECT_FALSE(cut.pathForGlyph(1).isEmpty());
  EXPECT_EQ(cut.pathForGlyph(1), whole.pathForGlyph(composite));
  // The part is one of the face's glyphs: find it by its outline.
  bool part_found = false;
  for (int g = 1; g < face->GlyphCount() - 1; ++g)
    part_found |= whole.pathForGlyph(quint32(g)) == cut.pathForGlyph(2);
  EXPECT_TRUE(part_found);
}

// Every character of the Basic Multilingual Plane has the glyph Qt finds for it, and every glyph
// Qt's advance in font units, in both faces.
TEST(CharacterMapTest, GlyphsAndAdvancesAreQts) {
  for (const char* resource : {qt::kBuiltInFace, qt::kBuiltInGlyphFace}) {
    SCOPED_TRACE(resource);
    const std::string bytes = FaceBytes(resource);
    const auto face = TrueTypeFont::Read(bytes);
    ASSERT_TRUE(face);
    const QRawFont raw = RawFont(bytes, face->UnitsPerEm());
    int mapped = 0;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
      // Qt draws a tab or a no-break space the face lacks with its space: a matter of setting the
      // text, not of the character map.
      if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x09 || c == 0xA0) continue;
      const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(char16_t(c))));
      ASSERT_EQ(glyphs.size(), 1);
      ASSERT_EQ(face->GlyphOf(c), glyphs[0]) << "U+" << std::hex << unsigned(c);
      mapped += glyphs[0] != 0;
    }
    EXPECT_GT(mapped, 20);
    for (int g = 0; g < face->GlyphCount(); ++g) {
      const QList<QPointF> advance =
          raw.advancesForGlyphIndexes(QList<quint32>{quint32(g)}, QRawFont::UseDesignMetrics);
      ASSERT_EQ(face->Advance(std::uint16_t(g)), advance[0].x()) << "glyph " << g;
    }
  }
}

// The ascent and descent Qt measures, from whichever table Qt takes them: variants of the text
// face with its tables' fields changed, read by QRawFont at one pixel per font unit.
struct MetricsCase {
  const char* name;
  void (*patch)(std::string& bytes);
};


void PrintTo(const MetricsCase& c, std::ostream* os) { *os << c.name; }

class FaceMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(FaceMetricsTest, AscentAndDescentAreQts) {
  std::string bytes = FaceBytes(qt::kBuiltInFace);
  GetParam().patch(bytes);
  const auto face = TrueTypeFont::Read(bytes);
  ASSERT_TRUE(face);
  const QRawFont raw = RawFont(bytes, face->UnitsPerEm());
  ASSERT_TRUE(raw.isValid());
  EXPECT_EQ(face->Ascent(), raw.ascent());
  EXPECT_EQ(face->Descent(), raw.descent());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FaceMetricsTest,
    ::testing::Values(
        MetricsCase{"AsBuiltIn", [](std::string&) {}},
        MetricsCase{"WinOverHhea",
                    [](std::string& b) {
                      const std::uint32_t hhea = TableOffset(b, "hhea");
                      Put16(b, hhea + 4, 1000);
                      Put16(b, hhea + 6, -300);
                    }},
        MetricsCase{"TypoWhenAskedFor",
                    [](std::string& b) {
                      const std::uint32_t os2 = TableOffset(b, "OS/2");
                      Put16(b, os2 + 62, 0x00C0);
                      Put16(b, os2 + 68, 850);
                      Put16(b, os2 + 70, -150);
                    }},
        MetricsCase{"HheaWhenWinIsZero",
                    [](std::string& b) {
                      const std::uint32_t hhea = TableOffset(b, "hhea"), os2 = TableOffset(b, "OS/2");
                      Put16(b, hhea + 4, 1010);
                      Put16(b, hhea + 6, -310);
                      Put16(b, os2 + 74, 0);
                      Put16(b, os2 + 76, 0);
                    }},
        MetricsCase{"HheaWhenOs2IsShort",
                    [](std::string& b) {
                      std::size_t record = 0;
                      const std::uint32_t hhea = TableOffset(b, "hhea");
                      TableOffset(b, "OS/2", &record);
                      Put16(b, hhea + 4, 990);
                      Put16(b, hhea + 6, -290);
                      Put16(b, record + 14, 70);  // the length's low half: 96 becomes 70
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A text cell of every height on PDF writers of a few resolutions, and the default and em sizes:
// the em exactly, the scale and the metrics to a thousandth of a pixel.
TEST(TextCellOfTest, AgreesWithCanvasTextCell) {
  const auto face = TrueTypeFont::Read(FaceBytes(qt::kBuiltInFace));
  ASSERT_TRUE(face);
  QTemporaryDir dir;
  for (const int dpi : {600, 300, 200}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    QPdfWriter pdf(dir.filePath(QStringLiteral("probe%1.pdf").arg(dpi)));
    pdf.setResolution(dpi);
    std::vector<std::int32_t> heights{0};
    for (std::int32_t h = 1; h <= 800; ++h) heights.push_back(h);
    for (const std::int32_t h : {-1, -7, -40, -75, -200}) heights.push_back(h);
    for (const std::int32_t h : heights) {
      const qt::TextCell expected = qt::CanvasTextCell(h, &pdf);
      const TextCellSize actual = TextCellOf(*face, h, dpi);
      const double em = expected.font.pixelSize() > 0 ? expected.font.pixelSize()
                                                      : QFontInfo(QFont(expected.font, &pdf)).pixelSize();
      ASSERT_EQ(actual.em, em) << "height " << h;
      ASSERT_NEAR(actual.scale, expected.scale(), 1e-3) << "height " << h;
      ASSERT_NEAR(actual.ascent, expected.ascent(), 1e-3) << "height " << h;
      ASSERT_NEAR(actual.descent, expected.descent(), 1e-3) << "height " << h;
    }
  }
}

// Lines set with QTextLayout on a PDF writer, in the canvas's font at whole em sizes, against
// SetLine and PenPositions: the same glyphs at the same pen positions.
struct LineCase {
  const char* name;
  std::string text;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SetLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SetLineTest, GlyphsAndPositionsAreQts) {
  const auto face = TrueTypeFont::Read(FaceBytes(qt::kBuiltInFace));
  ASSERT_TRUE(face);
  const std::vector<SetGlyph> line = SetLine(*face, GetParam().text);
  QTemporaryDir dir;
  QPdfWriter pdf(dir.filePath(QStringLiteral("probe.pdf")));
  pdf.setResolution(600);
  const QString text = QString::fromStdString(GetParam().text);
  for (int em = 5; em <= 150; ++em) {
    SCOPED_TRACE("em " + std::to_string(em));
    QFont font = qt::CanvasDefaultFont();
    font.setPixelSize(em);
    QTextLayout layout(text, font, &pdf);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::pair<double, std::uint32_t>> placed;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size(); ++i) placed.emplace_back(positions[i].x(), glyphs[i]);
    }
    std::sort(placed.begin(), placed.end());
    const std::vector<double> pens = PenPositions(*face, line, em);
    ASSERT_EQ(placed.size(), line.size());
    ASSERT_EQ(pens.size(), line.size() + 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      ASSERT_EQ(line[i].glyph, placed[i].second) << "glyph " << i;
      ASSERT_NEAR(pens[i], placed[i].first, 0.02) << "glyph " << i;
    }
  }
}

// Every character of the text face outside the ideographs against every other, in lines of one
// character alternating with all the others, at one pixel per font unit: each pair's kerning in
// both orders, and the runs of Latin, kana and punctuation, are Qt's. But for "f", which begins
// the face's only ligatures (ff, fi, fl), which Qt forms and SetLine does not.
TEST(KerningTest, EveryPairIsKernedAsQtKernsIt) {
  const std::string bytes = FaceBytes(qt::kBuiltInFace);
  const auto face = TrueTypeFont::Read(bytes);
  ASSERT_TRUE(face);
  QString characters;
  for (char32_t c = 0x21; c <= 0xFFEF; ++c)
    if ((c < 0x7F || (c >= 0x3000 && c <= 0x30FF) || c >= 0xFF01) && c != 0x3000 && c != U'f' &&
        face->GlyphOf(c) != 0)
      characters += QChar(char16_t(c));
  ASSERT_GT(characters.size(), 100);
  QTemporaryDir dir;
  QPdfWriter pdf(dir.filePath(QStringLiteral("probe.pdf")));
  QFont font = qt::CanvasDefaultFont();
  const int em = face->UnitsPerEm();
  font.setPixelSize(em);
  int kerned = 0;
  for (const QChar first : characters) {
    QString text;
    for (const QChar second : characters) text += QString(first) + second;
    const std::vector<SetGlyph> line = SetLine(*face, text.toStdString());
    const std::vector<double> pens = PenPositions(*face, line, em);
    QTextLayout layout(text, font, &pdf);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<double> placed;
    for (const QGlyphRun& run : layout.glyphRuns())
      for (const QPointF& p : run.positions()) placed.push_back(p.x());
    std::sort(placed.begin(), placed.end());
    ASSERT_EQ(placed.size(), line.size()) << "first U+" << std::hex << unsigned(first.unicode());
    for (std::size_t i = 0; i < line.size(); ++i) {
      ASSERT_NEAR(pens[i], placed[i], 0.02) << "first U+" << std::hex << unsigned(first.unicode()) << ", glyph " << std::dec << i;
      kerned += line[i].advance != face->Advance(line[i].glyph);
    }
  }
  EXPECT_GT(kerned, 100) << "hardly any pair kerned: the test would not see kerning go wrong";
}

std::vector<LineCase> Lines() {
  std::vector<LineCase> lines;
  const struct {
    const char* name;
    DivisionMode mode;
  } modes[] = {{"UntilEven", DivisionMode::UntilEven},
               {"WholeWithRemainder", DivisionMode::WholeWithRemainder},
               {"TenthsWithRemainder", DivisionMode::TenthsWithRemainder},
               {"RoundedToTenths", DivisionMode::RoundedToTenths}};
  for (const auto& m : modes) lines.push_back({m.name, std::string(InstructionSentence(m.mode))});
  // Kerned pairs of kana, punctuation and Latin, and a long mark after Han, whose run it joins, so
  // that the kana after it starts another run and is not kerned against it.
  lines.push_back({"KanaPunctuationAndLatin", "りー、あう。でみ，AVATAR Ty. T,V"});
  lines.push_back({"LongMarkBetweenRuns", "商ーあ、あーあ。1ーて"});
  return lines;
}

INSTANTIATE_TEST_SUITE_P(Sentences, SetLineTest, ::testing::ValuesIn(Lines()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dotdrill::pdf
