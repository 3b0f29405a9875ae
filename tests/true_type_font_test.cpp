// The PDF writer's TrueType reader: the program's two faces read as they are, the character map
// formats, malformed fonts refused without a read outside their bytes, subsets whose structure
// and checksums are right, kerning and text cells.
#include "platform/pdf/true_type_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace dotdrill::pdf {
namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(DOTDRILL_SOURCE_DIR) + "/artwork/fonts/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}
const std::string& TextFace() {
  static const std::string bytes = ReadFile("KleeOne-Regular-dotdrill.ttf");
  return bytes;
}
const std::string& GlyphFace() {
  static const std::string bytes = ReadFile("KleeOne-SemiBold-glyphs.ttf");
  return bytes;
}

std::uint32_t Get(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b.at(at + i));
  return v;
}
void Set(std::string& b, std::size_t at, int n, std::uint32_t v) {
  for (int i = n - 1; i >= 0; --i, v >>= 8) b.at(at + i) = char(v & 0xFF);
}
std::string Be(int n, std::uint32_t v) {
  std::string s(std::size_t(n), '\0');
  Set(s, 0, n, v);
  return s;
}

// The tables of a font file by tag: where each one's record and data are.
struct TableEntry {
  std::size_t record, offset, length;
};
std::map<std::string, TableEntry> Tables(const std::string& font) {
  std::map<std::string, TableEntry> tables;
  for (std::uint32_t i = 0; i < Get(font, 4, 2); ++i) {
    const std::size_t record = 12 + 16 * i;
    tables[font.substr(record, 4)] = {record, Get(font, record + 8, 4), Get(font, record + 12, 4)};
  }
  return tables;
}

std::uint32_t Sum(const std::string& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4)
    for (std::size_t k = 0; k < 4; ++k) sum += std::uint32_t(i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0) << (24 - 8 * k);
  return sum;
}

// A small font of three glyphs made here: one width for glyphs 0 and 1 (numberOfHMetrics 2 with
// glyph 2 past them), and a character map of format 4 or 12 or both.
struct SmallFont {
  bool format4 = true;
  bool format12 = false;
  std::string Build() const {
    std::map<std::string, std::string> t;
    std::string head = Be(4, 0x00010000) + Be(4, 0) + Be(4, 0) + Be(4, 0x5F0F3CF5) + Be(2, 0) + Be(2, 2048) +
                       std::string(16, '\0') + Be(2, 0) + Be(2, 0) + Be(2, 500) + Be(2, 700) + Be(2, 0) + Be(2, 8) +
                       Be(2, 2) + Be(2, 0) + Be(2, 0);
    t["head"] = head;
    t["hhea"] = Be(4, 0x00010000) + Be(2, 1800) + Be(2, std::uint16_t(-400)) + std::string(26, '\0') + Be(2, 2);
    t["maxp"] = Be(4, 0x00005000) + Be(2, 3);
    t["hmtx"] = Be(2, 1000) + Be(2, 10) + Be(2, 1200) + Be(2, 20) + Be(2, 30);
    // Glyph 1 a square, glyph 2 empty.
    const std::string square = Be(2, 1) + Be(2, 0) + Be(2, 0) + Be(2, 100) + Be(2, 100) + Be(2, 3) + Be(2, 0) +
                               std::string("\x01\x01\x01\x01", 4) + Be(2, 0) + Be(2, 100) + Be(2, 0) +
                               Be(2, std::uint16_t(-100)) + Be(2, 0) + Be(2, 100) + Be(2, 0) + Be(2, std::uint16_t(-100));
    t["glyf"] = square + std::string(square.size() % 4 ? 4 - square.size() % 4 : 0, '\0');
    t["loca"] = Be(2, 0) + Be(2, 0) + Be(2, std::uint16_t(t["glyf"].size() / 2)) + Be(2, std::uint16_t(t["glyf"].size() / 2));
    // Format 4: 'A' is glyph 1 and 'B' glyph 2. Format 12: 'A' glyph 2, U+1F600 glyph 1.
    const std::string f4 = Be(2, 4) + Be(2, 32) + Be(2, 0) + Be(2, 4) + Be(2, 2) + Be(2, 0) + Be(2, 0) + Be(2, 'B') +
                           Be(2, 0xFFFF) + Be(2, 0) + Be(2, 'A') + Be(2, 0xFFFF) + Be(2, std::uint16_t(1 - 'A')) +
                           Be(2, 1) + Be(2, 0) + Be(2, 0);
    const std::string f12 = Be(2, 12) + Be(2, 0) + Be(4, 40) + Be(4, 0) + Be(4, 2) + Be(4, 'A') + Be(4, 'A') +
                            Be(4, 2) + Be(4, 0x1F600) + Be(4, 0x1F600) + Be(4, 1);
    std::string records, subtables;
    const int count = int(format4) + int(format12);
    if (format4) records += Be(2, 3) + Be(2, 1) + Be(4, 4 + 8 * count), subtables += f4;
    if (format12) records += Be(2, 3) + Be(2, 10) + Be(4, 4 + 8 * count + subtables.size()), subtables += f12;
    t["cmap"] = Be(2, 0) + Be(2, count) + records + subtables;
    std::string out = Be(4, 0x00010000) + Be(2, t.size()) + Be(2, 0) + Be(2, 0) + Be(2, 0);
    std::size_t at = 12 + 16 * t.size();
    std::string data;
    for (const auto& [tag, bytes] : t) {
      out += tag + Be(4, Sum(bytes)) + Be(4, at + data.size()) + Be(4, bytes.size());
      data += bytes + std::string((4 - bytes.size() % 4) % 4, '\0');
    }
    return out + data;
  }
};

struct FaceFacts {
  const char* name;
  const std::string& (*bytes)();
  int units_per_em, glyphs, ascent, descent, cap_height;
  TrueTypeFont::Box box;
  const char* postscript_name;
  std::vector<std::pair<char32_t, std::uint16_t>> glyph_of;
};

void PrintTo(const FaceFacts& f, std::ostream* os) { *os << f.name; }

class FaceFactsTest : public ::testing::TestWithParam<FaceFacts> {};

TEST_P(FaceFactsTest, ReadsTheFace) {
  const FaceFacts& f = GetParam();
  const auto face = TrueTypeFont::Read(f.bytes());
  ASSERT_TRUE(face);
  EXPECT_EQ(face->UnitsPerEm(), f.units_per_em);
  EXPECT_EQ(face->GlyphCount(), f.glyphs);
  EXPECT_EQ(face->Ascent(), f.ascent);
  EXPECT_EQ(face->Descent(), f.descent);
  EXPECT_EQ(face->CapHeight(), f.cap_height);
  const TrueTypeFont::Box box = face->FontBox();
  EXPECT_EQ((std::vector<int>{box.x_min, box.y_min, box.x_max, box.y_max}),
            (std::vector<int>{f.box.x_min, f.box.y_min, f.box.x_max, f.box.y_max}));
  EXPECT_EQ(face->PostScriptName(), f.postscript_name);
  for (const auto& [c, glyph] : f.glyph_of) EXPECT_EQ(face->GlyphOf(c), glyph) << "U+" << std::hex << unsigned(c);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltIn, FaceFactsTest,
    ::testing::Values(FaceFacts{"TextFace", TextFace, 1000, 391, 1160, 288, 695, {-102, -211, 1070, 942},
                                "KleeOne-Regular",
                                {{U'0', 17}, {U'あ', 148}, {U'商', 174}, {U'。', 104}, {U'×', 0}, {0x1F600, 0}, {0, 0}}},
                      FaceFacts{"GlyphFace", GlyphFace, 1000, 85, 1160, 288, 695, {-107, -214, 1069, 946},
                                "KleeOneGlyphs-SemiBold",
                                {{U'0', 5}, {U'×', 19}, {U'÷', 20}, {U'あ', 22}, {U'商', 0}, {0xFFFF, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrueTypeFontTest, AdvancesRepeatTheLastWidthPastTheMetrics) {
  const auto face = TrueTypeFont::Read(SmallFont{}.Build());
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Advance(0), 1000);
  EXPECT_EQ(face->Advance(1), 1200);
  EXPECT_EQ(face->Advance(2), 1200);
  EXPECT_EQ(face->Advance(3), 0);
  EXPECT_EQ(face->UnitsPerEm(), 2048);
  // No OS/2: hhea's ascent and descent, and the ascent as cap height; no name table.
  EXPECT_EQ(face->Ascent(), 1800);
  EXPECT_EQ(face->Descent(), 400);
  EXPECT_EQ(face->CapHeight(), 1800);
  EXPECT_EQ(face->PostScriptName(), "Font");
  // Without a character map (as in a subset) the face has glyphs but no characters.
  std::string unmapped = SmallFont{}.Build();
  Set(unmapped, Tables(unmapped)["cmap"].record, 4, 0x636D6170 + 1);
  const auto no_map = TrueTypeFont::Read(unmapped);
  ASSERT_TRUE(no_map);
  EXPECT_EQ(no_map->GlyphOf(U'A'), 0);
  EXPECT_EQ(no_map->Advance(1), 1200);
  const auto text = TrueTypeFont::Read(TextFace());
  EXPECT_EQ(text->Advance(text->GlyphOf(U'0')), 600);
  EXPECT_EQ(text->Advance(text->GlyphOf(U'商')), 1000);
}

TEST(TrueTypeFontTest, CharacterMapFormats) {
  const struct {
    const char* name;
    SmallFont font;
    std::uint16_t a, b, smile;
  } cases[] = {{"format 4", {true, false}, 1, 2, 0},
               {"format 12", {false, true}, 2, 0, 1},
               {"format 12 over 4", {true, true}, 2, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto face = TrueTypeFont::Read(c.font.Build());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GlyphOf(U'A'), c.a);
    EXPECT_EQ(face->GlyphOf(U'B'), c.b);
    EXPECT_EQ(face->GlyphOf(0x1F600), c.smile);
    EXPECT_EQ(face->GlyphOf(U'C'), 0);
  }
}

// Corruptions of the small font, each making it one this reader must refuse.
struct Corruption {
  const char* name;
  void (*apply)(std::string& font);
};

void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

class MalformedFontTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(MalformedFontTest, IsRefused) {
  std::string font = SmallFont{}.Build();
  ASSERT_TRUE(TrueTypeFont::Read(font));
  GetParam().apply(font);
  EXPECT_FALSE(TrueTypeFont::Read(font));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MalformedFontTest,
    ::testing::Values(
        Corruption{"NotTrueType", [](std::string& f) { Set(f, 0, 4, 0x4F54544F); }},
        Corruption{"HeadMagic", [](std::string& f) { Set(f, Tables(f)["head"].offset + 12, 4, 0); }},
        Corruption{"NoUnitsPerEm", [](std::string& f) { Set(f, Tables(f)["head"].offset + 18, 2, 0); }},
        Corruption{"LocaFormat", [](std::string& f) { Set(f, Tables(f)["head"].offset + 50, 2, 2); }},
        Corruption{"NoHorizontalMetrics", [](std::string& f) { Set(f, Tables(f)["hhea"].offset + 34, 2, 0); }},
        Corruption{"MoreMetricsThanGlyphs", [](std::string& f) { Set(f, Tables(f)["hhea"].offset + 34, 2, 4); }},
        Corruption{"MoreGlyphsThanTheTablesHold", [](std::string& f) { Set(f, Tables(f)["maxp"].offset + 4, 2, 9); }},
        Corruption{"LocaRunsBack", [](std::string& f) { Set(f, Tables(f)["loca"].offset + 2, 2, 40); }},
        Corruption{"LocaPastGlyf", [](std::string& f) { Set(f, Tables(f)["loca"].offset + 6, 2, 0x4000); }},
        Corruption{"TablePastTheEnd", [](std::string& f) { Set(f, Tables(f)["glyf"].record + 12, 4, 0x10000); }},
        Corruption{"CmapSubtablePastTheEnd", [](std::string& f) { Set(f, Tables(f)["cmap"].offset + 8, 4, 0x7000); }},
        Corruption{"NoUnicodeMap", [](std::string& f) { Set(f, Tables(f)["cmap"].offset + 4, 2, 7); }},
        Corruption{"SegmentsPastTheSubtable",
                   [](std::string& f) { Set(f, Tables(f)["cmap"].offset + 12 + 6, 2, 400); }},
        Corruption{"NoGlyf", [](std::string& f) { Set(f, Tables(f)["glyf"].record, 4, 0x676C7966 + 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut short anywhere, a font is refused: each table's data ends the file before it is complete.
TEST(MalformedFontTest, EveryTruncationIsRefused) {
  for (const std::string& font : {SmallFont{}.Build(), SmallFont{true, true}.Build()})
    for (std::size_t length = 0; length + 3 < font.size(); ++length)
      ASSERT_FALSE(TrueTypeFont::Read(font.substr(0, length))) << "cut at " << length;
  const std::string& face = TextFace();
  for (const auto& [tag, table] : Tables(face))
    for (const std::size_t cut : {table.offset, table.offset + table.length / 2, table.offset + table.length - 1})
      EXPECT_FALSE(TrueTypeFont::Read(face.substr(0, cut))) << tag << " cut at " << cut;
}

// Bytes changed at random in the face: whatever is read from them, reading them never goes
// outside (the sanitized build checks), and a face that is read still makes a subset that reads.
TEST(MalformedFontTest, DamagedFacesReadOnlyWhatTheyHold) {
  std::mt19937 random(20261219);
  const std::string& original = GlyphFace();
  int read = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    // Mostly the directory and the small tables at the front, where offsets and counts are.
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = random() % (k < 3 ? 5200 : damaged.size());
      damaged[at] = char(random());
    }
    const auto face = TrueTypeFont::Read(damaged);
    if (!face) continue;
    ++read;
    std::vector<std::uint16_t> glyphs;
    for (char32_t c : {U'0', U'9', U'×', U'あ', U'(', char32_t(0x10000)}) glyphs.push_back(face->GlyphOf(c));
    for (const SetGlyph& g : SetLine(*face, "あ(0.5)")) EXPECT_LT(g.glyph, face->GlyphCount());
    (void)face->PostScriptName();
    (void)face->Kerning(1, 2);
    glyphs.push_back(std::uint16_t(face->GlyphCount() - 1));
    const auto subset = face->Subset(glyphs);
    if (subset) {
      EXPECT_TRUE(TrueTypeFont::Read(*subset)) << "round " << round;
    }
  }
  EXPECT_GT(read, 0) << "no damaged face was read, so none was used";
}

// A subset's tables, checksums, numbering and glyph data, read back with this reader.
TEST(SubsetTest, StructureAndChecksums) {
  const auto face = TrueTypeFont::Read(GlyphFace());
  ASSERT_TRUE(face);
  const std::uint16_t zero = face->GlyphOf(U'0'), times = face->GlyphOf(U'×');
  const std::uint16_t composite = std::uint16_t(face->GlyphCount() - 1);
  const auto subset = face->Subset({times, composite, zero});
  ASSERT_TRUE(subset);
  const std::string& s = *subset;

  std::set<std::string> tags;
  for (const auto& [tag, table] : Tables(s)) {
    tags.insert(tag);
    EXPECT_EQ(table.offset % 4, 0u) << tag;
    std::string data = s.substr(table.offset, table.length);
    if (tag == "head") Set(data, 8, 4, 0);
    EXPECT_EQ(Get(s, table.record + 4, 4), Sum(data)) << tag << " checksum";
  }
  // No hinting programs: the glyphs go without their instructions.
  EXPECT_EQ(tags, (std::set<std::string>{"glyf", "head", "hhea", "hmtx", "loca", "maxp"}));
  EXPECT_EQ(Sum(s), 0xB1B0AFBAu) << "the whole font's checksum";
  EXPECT_EQ(Get(s, 4, 2), 6u);
  EXPECT_EQ(Get(s, 6, 2), 64u) << "search range";

  const auto cut = TrueTypeFont::Read(s);
  ASSERT_TRUE(cut);
  // .notdef, the three glyphs in the order asked, the composite's part last.
  ASSERT_EQ(cut->GlyphCount(), 5);
  EXPECT_EQ(cut->Advance(1), face->Advance(times));
  EXPECT_EQ(cut->Advance(2), face->Advance(composite));
  EXPECT_EQ(cut->Advance(3), face->Advance(zero));
  EXPECT_EQ(cut->UnitsPerEm(), face->UnitsPerEm());
  EXPECT_EQ(Get(s, Tables(s)["head"].offset + 50, 2), 0u) << "short loca for a small glyf";
  // Simple glyphs are copied as they were but for their instructions; the composite's reference
  // now names glyph 4.
  const auto glyph_bytes = [](const std::string& font, int glyph) {
    auto t = Tables(font);
    const bool is_long = Get(font, t["head"].offset + 50, 2) == 1;
    const auto at = [&](int g) {
      return is_long ? Get(font, t["loca"].offset + 4 * g, 4) : 2 * Get(font, t["loca"].offset + 2 * g, 2);
    };
    return font.substr(t["glyf"].offset + at(glyph), at(glyph + 1) - at(glyph));
  };
  // A simple glyph: its header and contour ends, an instruction length of 0, then its points
  // as they were (each new glyph padded to four bytes).
  const auto without_instructions = [](const std::string& glyph) {
    if (glyph.empty()) return glyph;  // a glyph with no outline
    const std::size_t counts = 10 + 2 * std::size_t(Get(glyph, 0, 2));
    const std::size_t length = Get(glyph, counts, 2);
    return glyph.substr(0, counts) + std::string(2, '\0') + glyph.substr(counts + 2 + length);
  };
  for (const auto& [kept, original] : {std::pair{0, 0}, std::pair{1, int(times)}, std::pair{3, int(zero)}}) {
    const std::string expected = without_instructions(glyph_bytes(GlyphFace(), original));
    if (original != 0)
      EXPECT_LT(expected.size(), glyph_bytes(GlyphFace(), original).size()) << "the face hints glyph " << original;
    EXPECT_EQ(glyph_bytes(s, kept).substr(0, expected.size()), expected) << "glyph " << original;
  }
  const std::string old_composite = glyph_bytes(GlyphFace(), composite);
  const std::string new_composite = glyph_bytes(s, 2);
  ASSERT_LT(std::int16_t(Get(new_composite, 0, 2)), 0);
  const std::uint16_t old_part = std::uint16_t(Get(old_composite, 12, 2));
  EXPECT_EQ(Get(new_composite, 12, 2), 4u);
  EXPECT_EQ(Get(new_composite, 10, 2) & 0x0100u, 0u) << "nor the composite's instructions";
  const std::string old_part_bytes = without_instructions(glyph_bytes(GlyphFace(), old_part));
  EXPECT_EQ(glyph_bytes(s, 4).substr(0, old_part_bytes.size()), old_part_bytes);
  EXPECT_EQ(cut->Advance(4), face->Advance(old_part));

  EXPECT_FALSE(face->Subset({zero, std::uint16_t(face->GlyphCount())})) << "a glyph the face lacks";
}

TEST(SetLineTest, KernsNeighboursOfOneScriptRun) {
  const auto face = TrueTypeFont::Read(TextFace());
  ASSERT_TRUE(face);
  const std::uint16_t shi = face->GlyphOf(U'し'), te = face->GlyphOf(U'て'), a = face->GlyphOf(U'あ'),
                      long_mark = face->GlyphOf(U'ー'), han = face->GlyphOf(U'商');
  EXPECT_EQ(face->Kerning(shi, te), -40);
  EXPECT_EQ(face->Kerning(te, shi), 0);
  EXPECT_EQ(face->Kerning(long_mark, a), -20);
  const auto advances = [&](std::string_view text) {
    std::vector<std::pair<std::uint16_t, int>> out;
    for (const SetGlyph& g : SetLine(*face, text)) out.emplace_back(g.glyph, g.advance);
    return out;
  };
  using Line = std::vector<std::pair<std::uint16_t, int>>;
  EXPECT_EQ(advances("して"), (Line{{shi, 960}, {te, 1000}}));
  // The long mark joins the run before it: after kana it is kerned against kana; after Han the
  // kana that follows starts a new run.
  EXPECT_EQ(advances("あーあ"), (Line{{a, 1000}, {long_mark, 980}, {a, 1000}}));
  EXPECT_EQ(advances("商ーあ"), (Line{{han, 1000}, {long_mark, 1000}, {a, 1000}}));
  // A broken sequence is one replacement character, which the face lacks.
  EXPECT_EQ(advances("\xE3\x81"), (Line{{0, 1000}}));
  EXPECT_TRUE(SetLine(*face, "").empty());
}

TEST(TextCellOfTest, CellsAddUpToTheirHeight) {
  const auto face = TrueTypeFont::Read(TextFace());
  ASSERT_TRUE(face);
  for (std::int32_t h = 1; h <= 400; ++h) {
    const TextCellSize cell = TextCellOf(*face, h, 600);
    ASSERT_NEAR(cell.ascent + cell.descent, h, 1e-9) << h;
    ASSERT_EQ(cell.em, std::round(cell.em)) << h;
    if (h >= 20) {
      ASSERT_NEAR(cell.scale, 1, 0.05) << h;
    }
  }
  const TextCellSize em = TextCellOf(*face, -40, 600);
  EXPECT_EQ(em.em, 40);
  EXPECT_EQ(em.scale, 1);
  EXPECT_EQ(em.ascent, 46.40625);  // 1160 units at 40 px, in 1/64 pixel
  EXPECT_EQ(TextCellOf(*face, 0, 600).em, 75);
  EXPECT_EQ(TextCellOf(*face, 0, 300).em, 38);
}

}  // namespace
}  // namespace dotdrill::pdf
