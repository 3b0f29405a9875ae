/*
 * Reads a TrueType face held as a byte string, cuts it down to chosen glyphs for embedding, and
 * sets lines of text with its advances and kerning. Parse() runs first and checks the tables; it
 * keeps their places and a few metrics, and the later lookups read numbers from the same bytes
 * through a bounds-checked reader. SetLine() turns UTF-8 into glyphs with advances in font units,
 * PenPositions() turns those into pixels at an em, and TextCellOf() works out an em from a font
 * height. The rounding in those steps copies Qt, FreeType and HarfBuzz step by step, so the order
 * of the arithmetic matters.
 */
#include "platform/pdf/true_type_font.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace dotdrill::pdf {
namespace {

// Big-endian reads that check their bounds: a read past the end gives 0 and clears `ok`, so a
// parser reads on and looks at `ok` once.
class Reader {
 public:
  // Holds a reference, so the string has to outlive the reader.
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool ok = true;

  bool Has(std::uint64_t offset, std::uint64_t length) const {
    // The offset is compared first, so the subtraction cannot wrap, and no sum of offset and
    // length is formed that could overflow.
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint32_t U(std::uint64_t offset, int size) {
    if (!Has(offset, std::uint64_t(size))) {
      // Nothing sets the flag back to true, so one look after a series of reads covers them all.
      ok = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
    return value;
  }
  std::uint16_t U16(std::uint64_t offset) { return static_cast<std::uint16_t>(U(offset, 2)); }
  // The same 16 bits taken as two's complement: 0xFFFE reads as -2.
  std::int16_t S16(std::uint64_t offset) { return static_cast<std::int16_t>(U(offset, 2)); }
  std::uint32_t U32(std::uint64_t offset) { return U(offset, 4); }

 private:
  const std::string& bytes_;
};

// The array of five takes a four-character literal with its terminator, so a tag of another length
// does not compile. The first character lands in the highest byte, which makes numeric order the
// alphabetical order.
constexpr std::uint32_t Tag(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(char((value >> 8) & 0xFF));
  out.push_back(char(value & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}
// Overwrites bytes in place; both must already exist in `out`.
void Set16(std::string& out, std::size_t offset, std::uint32_t value) {
  out[offset] = char((value >> 8) & 0xFF);
  out[offset + 1] = char(value & 0xFF);
}
void Set32(std::string& out, std::size_t offset, std::uint32_t value) {
  Set16(out, offset, value >> 16);
  Set16(out, offset + 2, value & 0xFFFF);
}

// The TrueType checksum: the sum of the big-endian 32-bit words, the last one padded with zeros.
std::uint32_t CheckSum(std::string_view data) {
  // The sum wraps at 32 bits, as the format defines it.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// Qt's qRound: halves away from zero.
std::int64_t QtRound(double value) {
  // The cast cuts toward zero, so the half is added with the value's own sign: 2.5 gives 3 and
  // -2.5 gives -3.
  return value >= 0.0 ? std::int64_t(value + 0.5) : std::int64_t(value - 0.5);
}

// A length in font units at a pixel size, as Qt keeps it: in 1/64 pixel, rounded.
double FixedPixels(int units, double pixel_size, int units_per_em) {
  // 880 units at 12 pixels with 1000 units per em are 10.56 pixels, or 675.84 sixty-fourths; kept
  // as 676, that is 10.5625.
  return double(QtRound(units * pixel_size / units_per_em * 64)) / 64;
}

// FreeType's fixed-point helpers (16.16 and 26.6), rounding as FreeType does.
std::int64_t FtDivFix(std::int64_t a, std::int64_t b) {
  // The division works on magnitudes with half the divisor added, so both signs round alike. 640
  // by 1000 gives 41943, which is 0.64 in 16.16; a zero divisor gives the largest 32-bit value.
  const bool negative = (a < 0) != (b < 0);
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  const std::int64_t q = b > 0 ? ((a << 16) + (b >> 1)) / b : 0x7FFFFFFF;
  return negative ? -q : q;
}
// The sign comes from `a` and `b` alone, so `c` has to be positive; zero or less gives the largest
// 32-bit value.
std::int64_t FtMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const bool negative = (a < 0) != (b < 0);
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  const std::int64_t d = c > 0 ? (a * b + (c >> 1)) / c : 0x7FFFFFFF;
  return negative ? -d : d;
}

// One Unicode scalar of `utf8` from `at`, which it moves past the sequence; a malformed sequence
// is one U+FFFD, as Qt reads it.
char32_t NextScalar(std::string_view utf8, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  // `at` must lie inside the text; the caller's loop checks that before each call.
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, c = lead & 0x07;
  } else {
    // Stray continuation bytes land here, as do C0 and C1, which could begin nothing but overlong
    // forms, and F5 upwards, which would pass U+10FFFF. One byte is consumed, so the loop moves
    // on.
    ++at;
    return 0xFFFD;
  }
  std::size_t i = at + 1;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= utf8.size() || (byte(i) & 0xC0) != 0x80) {
      // Stops at the byte that broke the sequence without consuming it: E3 81 41 gives U+FFFD and
      // then the letter A.
      at = i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  at = i;
  // The least value each length may encode, by the number of continuation bytes. E0 80 AF decodes
  // to 0x2F, below 0x800, so this overlong form is refused, as are surrogates.
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// The script runs Qt shapes one by one, for the scripts of Japanese text. Digits, punctuation and
// everything not listed are Common and join the run they are in.
enum class Script { Common, Latin, Hiragana, Katakana, Han };

Script ScriptOf(char32_t c) {
  // U+00D7 and U+00F7, the multiplication and division signs, sit among the Latin letters but are
  // Common.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
      (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
    return Script::Latin;
  if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E || c == 0x309F) return Script::Hiragana;
  // The long vowel mark U+30FC and its half-width form U+FF70 do belong to these ranges'
  // neighbourhood but differ: the first counts as Katakana here, while the second is left out and
  // stays Common.
  if ((c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FD && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
      (c >= 0xFF66 && c <= 0xFF6F) || (c >= 0xFF71 && c <= 0xFF9D))
    return Script::Katakana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005 || c == 0x3007 || (c >= 0x3021 && c <= 0x3029))
    return Script::Han;
  return Script::Common;
}

}  // namespace

std::optional<TrueTypeFont> TrueTypeFont::Read(std::string bytes) {
  // The face takes over the bytes, since parsing stores offsets into them rather than copies of
  // the tables.
  TrueTypeFont face(std::move(bytes));
  if (!face.Parse()) return std::nullopt;
  return face;
}

// Checks the header, the table directory and the tables the other methods depend on. A false
// return means the face is not handed out, so lookups can rely on the sizes and glyph offsets
// tested here.
bool TrueTypeFont::Parse() {
  Reader r(bytes_);
  const std::uint32_t version = r.U32(0);
  // Fonts with CFF outlines and font collections begin with other tags and are turned away here.
  if (!r.ok || (version != 0x00010000 && version != Tag("true"))) return false;
  const std::uint16_t tables = r.U16(4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    // The directory starts after a 12-byte header, with 16 bytes a table: tag, checksum, offset
    // and length. The range test covers unknown tables too.
    const std::uint64_t record = 12 + 16 * std::uint64_t(i);
    const std::uint32_t tag = r.U32(record);
    const Table table{r.U32(record + 8), r.U32(record + 12)};
    if (!r.ok || !r.Has(table.offset, table.length)) return false;
    const std::pair<std::uint32_t, Table*> known[] = {
        {Tag("head"), &head_}, {Tag("hhea"), &hhea_}, {Tag("maxp"), &maxp_}, {Tag("hmtx"), &hmtx_},
        {Tag("loca"), &loca_}, {Tag("glyf"), &glyf_}, {Tag("cmap"), &cmap_}, {Tag("OS/2"), &os2_},
        {Tag("name"), &name_},
        {Tag("GPOS"), &gpos_}};
    // With a repeated tag the last record wins.
    for (const auto& [known_tag, place] : known)
      if (tag == known_tag) *place = table;
  }
  // The least lengths that hold the fields read below; maxp, for instance, needs 6 bytes for the
  // glyph count at offset 4.
  if (head_.length < 54 || hhea_.length < 36 || maxp_.length < 6 || !loca_.Present() || !glyf_.Present())
    return false;
  if (r.U32(head_.offset + 12) != 0x5F0F3CF5) return false;
  units_per_em_ = r.U16(head_.offset + 18);
  const std::int16_t loca_format = r.S16(head_.offset + 50);
  glyph_count_ = r.U16(maxp_.offset + 4);
  h_metrics_ = r.U16(hhea_.offset + 34);
  if (units_per_em_ < 16 || units_per_em_ > 16384 || (loca_format != 0 && loca_format != 1) || glyph_count_ < 1 ||
      h_metrics_ < 1 || h_metrics_ > glyph_count_)
    return false;
  long_loca_ = loca_format == 1;
  // The first glyphs have an advance and a bearing, 4 bytes; the rest have a bearing alone. 100
  // glyphs with 98 full metrics need 4 * 98 + 2 * 2 = 396 bytes.
  if (std::uint64_t(hmtx_.length) < 4ull * h_metrics_ + 2ull * (glyph_count_ - h_metrics_)) return false;
  // loca has one entry more than there are glyphs, because a glyph ends where the next begins.
  if (std::uint64_t(loca_.length) < (long_loca_ ? 4ull : 2ull) * (glyph_count_ + 1)) return false;
  // Every glyph's bytes lie in glyf, each after the one before.
  std::uint32_t previous = 0;
  // GlyphRange() and Subset() depend on this order: a range's end is not before its begin and lies
  // inside glyf. The short format stores half the offset, hence the doubling.
  for (int g = 0; g <= glyph_count_; ++g) {
    const std::uint32_t at = long_loca_ ? r.U32(loca_.offset + 4ull * g) : 2u * r.U16(loca_.offset + 2ull * g);
    if (at < previous || at > glyf_.length) return false;
    previous = at;
  }
  if (!r.ok) return false;
  // A font program cut down for embedding may have no character map; one that has a map has a
  // Unicode one this reader understands.
  if (cmap_.Present() && !ParseCmap()) return false;
  if (!ParseMetrics()) return false;
  // Returns nothing to test, because a face without usable kerning is still accepted.
  ParseKerning();
  return true;
}

// Scores each subtable and keeps the best one's place, length and format for GlyphOf(). On equal
// scores the first stays.
bool TrueTypeFont::ParseCmap() {
  Reader r(bytes_);
  const std::uint16_t count = r.U16(cmap_.offset + 2);
  int best = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t record = cmap_.offset + 4 + 8ull * i;
    const std::uint16_t platform = r.U16(record), encoding = r.U16(record + 2);
    const std::uint32_t relative = r.U32(record + 4);
    // An offset outside the table rejects the whole face, whereas an unsuitable or cut-off
    // subtable below merely scores 0 and leaves the choice to the others.
    if (!r.ok || relative >= cmap_.length) return false;
    const std::uint32_t at = cmap_.offset + relative;
    const std::uint16_t format = r.U16(at);
    const std::uint32_t room = cmap_.length - relative;
    int score = 0;
    std::uint32_t length = 0;
    if (format == 12) {
      // A full-range map, the better one when a face has both.
      length = r.U32(at + 4);
      if ((platform == 3 && encoding == 10) || (platform == 0 && (encoding == 4 || encoding == 6))) score = 4;
      // A 16-byte header is followed by 12 bytes for each group.
      if (length < 16 || length > room || 16ull + 12ull * r.U32(at + 12) > length) score = 0;
    } else if (format == 4) {
      // Some faces write a format 4 length that runs past the table; the table's end bounds it.
      length = std::min<std::uint32_t>(r.U16(at + 2), room);
      if ((platform == 3 && encoding == 1) || (platform == 0 && encoding <= 3)) score = 2;
      // The field at 6 is twice the segment count, and each segment needs four 2-byte values. For
      // 40 segments it holds 80, and the map needs at least 16 + 4 * 80 = 336 bytes.
      if (length < 16 || 16ull + 4ull * r.U16(at + 6) > length) score = 0;
    }
    if (!r.ok) return false;
    if (score > best) {
      best = score;
      cmap_subtable_ = at;
      cmap_length_ = length;
      cmap_format_ = format;
    }
  }
  return best > 0;
}

// Starts from the hhea heights and lets OS/2 replace them: the typographic pair when its flag is
// set, otherwise the Windows pair. A pair of two zeros counts as not filled in and leaves the hhea
// values.
bool TrueTypeFont::ParseMetrics() {
  Reader r(bytes_);
  ascent_ = r.S16(hhea_.offset + 4);
  // hhea counts a depth below the baseline as negative; here the descent is positive downwards.
  descent_ = -r.S16(hhea_.offset + 6);
  // 78 bytes reach just past the last field read here, the Windows descent at 76.
  if (os2_.length >= 78) {
    const std::uint16_t selection = r.U16(os2_.offset + 62);
    const int typo_ascent = r.S16(os2_.offset + 68), typo_descent = r.S16(os2_.offset + 70);
    const int win_ascent = r.U16(os2_.offset + 74), win_descent = r.U16(os2_.offset + 76);
    constexpr std::uint16_t kUseTypoMetrics = 0x80;
    if (selection & kUseTypoMetrics) {
      if (typo_ascent != 0 || typo_descent != 0) ascent_ = typo_ascent, descent_ = -typo_descent;
    } else if (win_ascent != 0 || win_descent != 0) {
      // The Windows descent is already positive downwards, so its sign stays, unlike the other
      // two.
      ascent_ = win_ascent, descent_ = win_descent;
    }
  }
  // OS/2 has a capital height from version 2 on; an older or shorter table leaves the ascent in
  // its place.
  cap_height_ = ascent_;
  if (os2_.length >= 90 && r.U16(os2_.offset) >= 2) cap_height_ = r.S16(os2_.offset + 88);
  return r.ok;
}

void TrueTypeFont::ParseKerning() {
  // The lookups of the "kern" feature of the default language of the first script of GPOS that
  // has one (the faces here list the same features under every script), each a pair adjustment,
  // perhaps behind an extension. Anything malformed leaves the face without kerning.
  if (gpos_.length < 10) return;
  // Offsets in GPOS count from the table that holds them, so each level below adds to its parent's
  // place. Out-of-range reads give 0 and are judged once at the end.
  Reader r(bytes_);
  const std::uint32_t base = gpos_.offset;
  const std::uint32_t scripts = base + r.U16(base + 4), features = base + r.U16(base + 6),
                      lookups = base + r.U16(base + 8);
  std::vector<std::uint16_t> lookup_indices;
  const std::uint16_t script_count = r.U16(scripts);
  for (std::uint32_t s = 0; s < script_count && lookup_indices.empty(); ++s) {
    const std::uint16_t script_offset = r.U16(scripts + 2 + 6ull * s + 4);
    const std::uint32_t script = scripts + script_offset;
    const std::uint16_t lang_offset = r.U16(script);
    // A zero offset means that the script has no default language.
    if (lang_offset == 0) continue;
    const std::uint32_t lang = script + lang_offset;
    const std::uint16_t feature_count = r.U16(lang + 4);
    for (std::uint32_t f = 0; f < feature_count && r.ok; ++f) {
      const std::uint16_t feature = r.U16(lang + 6 + 2ull * f);
      const std::uint64_t record = features + 2 + 6ull * feature;
      if (r.U32(record) != Tag("kern")) continue;
      const std::uint32_t table = features + r.U16(record + 4);
      const std::uint16_t count = r.U16(table + 2);
      for (std::uint32_t l = 0; l < count && r.ok; ++l) lookup_indices.push_back(r.U16(table + 4 + 2ull * l));
    }
  }
  // Lookups apply in the order of the lookup list, not the order in which a feature names them;
  // Kerning() relies on it, since the first match wins.
  std::sort(lookup_indices.begin(), lookup_indices.end());
  lookup_indices.erase(std::unique(lookup_indices.begin(), lookup_indices.end()), lookup_indices.end());
  std::vector<std::uint32_t> subtables;
  const std::uint16_t lookup_count = r.U16(lookups);
  for (const std::uint16_t index : lookup_indices) {
    if (index >= lookup_count) continue;
    const std::uint32_t lookup = lookups + r.U16(lookups + 2 + 2ull * index);
    const std::uint16_t type = r.U16(lookup);
    const std::uint16_t count = r.U16(lookup + 4);
    for (std::uint32_t k = 0; k < count && r.ok; ++k) {
      std::uint32_t subtable = lookup + r.U16(lookup + 6 + 2ull * k);
      // An extension holds the real lookup type at 2 and, at 4, a 32-bit offset from its own
      // start. One that wraps anything but a pair adjustment falls to the next test and is
      // skipped.
      if (type == 9 && r.U16(subtable + 2) == 2) subtable += r.U32(subtable + 4);
      else if (type != 2) continue;
      subtables.push_back(subtable);
    }
  }
  // A single read out of bounds drops all of the kerning, not just the lookup it happened in.
  if (r.ok) kern_subtables_ = std::move(subtables);
}

int TrueTypeFont::UnitsPerEm() const { return units_per_em_; }
int TrueTypeFont::GlyphCount() const { return glyph_count_; }

// Gives glyph 0, the missing glyph, for a character without a mapping and for a map that cannot be
// read.
std::uint16_t TrueTypeFont::GlyphOf(char32_t c) const {
  Reader r(bytes_);
  const std::uint32_t at = cmap_subtable_;
  std::uint32_t glyph = 0;
  if (cmap_format_ == 12) {
    // The groups are sorted by character, so the search halves the range from `low` up to but not
    // including `high`.
    std::uint32_t low = 0, high = r.U32(at + 12);
    while (low < high) {
      const std::uint32_t mid = low + (high - low) / 2;
      const std::uint64_t group = at + 16 + 12ull * mid;
      const std::uint32_t start = r.U32(group), end = r.U32(group + 4);
      if (!r.ok) return 0;
      if (c < start) high = mid;
      else if (c > end) low = mid + 1;
      else {
        // Glyph numbers run on within a group: if it starts at U+3041 with glyph 100, U+3043 is
        // glyph 102.
        glyph = r.U32(group + 8) + (c - start);
        break;
      }
    }
  } else if (cmap_format_ == 4 && c <= 0xFFFF) {
    const std::uint32_t segments = r.U16(at + 6) / 2;
    // The four arrays follow each other, with one padding word after the end codes; that is the
    // extra 2 in `starts`.
    const std::uint64_t ends = at + 14, starts = ends + 2ull * segments + 2, deltas = starts + 2ull * segments,
                        ranges = deltas + 2ull * segments;
    for (std::uint32_t s = 0; s < segments && r.ok; ++s) {
      // The end codes rise, so the first segment ending at or after `c` is the one that can hold
      // it. If it starts later, `c` falls in a gap.
      if (r.U16(ends + 2ull * s) < c) continue;
      const std::uint16_t start = r.U16(starts + 2ull * s);
      if (c < start) break;
      const std::uint16_t delta = r.U16(deltas + 2ull * s), range = r.U16(ranges + 2ull * s);
      if (range == 0) {
        // The delta wraps at 16 bits: 0x41 with delta 0xFFC0 gives 0x10001, which is glyph 1.
        glyph = (c + delta) & 0xFFFF;
      } else {
        // The range offset counts bytes from its own place in the array, so that place is part of
        // the sum.
        const std::uint64_t place = ranges + 2ull * s + range + 2ull * (c - start);
        if (place + 2 > std::uint64_t(at) + cmap_length_) return 0;
        const std::uint16_t g = r.U16(place);
        // A zero in the glyph array means missing and must not have the delta added.
        glyph = g == 0 ? 0 : (g + delta) & 0xFFFF;
      }
      break;
    }
  }
  // A number past the last glyph also becomes 0, so the result can index the metrics and glyph
  // offsets.
  return r.ok && glyph < std::uint32_t(glyph_count_) ? std::uint16_t(glyph) : 0;
}

int TrueTypeFont::Advance(std::uint16_t glyph) const {
  if (glyph >= glyph_count_) return 0;
  Reader r(bytes_);
  // Glyphs past the full metrics share the last advance: with 98 metrics, glyph 99 reads entry 97.
  return r.U16(hmtx_.offset + 4ull * std::min<int>(glyph, h_metrics_ - 1));
}

TrueTypeFont::Box TrueTypeFont::FontBox() const {
  Reader r(bytes_);
  // In font units and in the order in which head stores the bounds; Parse() has checked that the
  // table reaches this far.
  return Box{r.S16(head_.offset + 36), r.S16(head_.offset + 38), r.S16(head_.offset + 40), r.S16(head_.offset + 42)};
}

int TrueTypeFont::Ascent() const { return ascent_; }
int TrueTypeFont::Descent() const { return descent_; }
int TrueTypeFont::CapHeight() const { return cap_height_; }

// Takes the first record with name id 6 that yields a usable character, and falls back to "Font"
// so that the name is not empty.
std::string TrueTypeFont::PostScriptName() const {
  Reader r(bytes_);
  std::string found;
  if (name_.length >= 6) {
    const std::uint16_t count = r.U16(name_.offset + 2);
    const std::uint64_t strings = name_.offset + std::uint64_t(r.U16(name_.offset + 4));
    for (std::uint32_t i = 0; i < count && r.ok && found.empty(); ++i) {
      const std::uint64_t record = name_.offset + 6 + 12ull * i;
      const std::uint16_t platform = r.U16(record), encoding = r.U16(record + 2), id = r.U16(record + 6);
      const std::uint16_t length = r.U16(record + 8), offset = r.U16(record + 10);
      // Platforms 0 and 3 store two bytes a character, the Macintosh Roman encoding one.
      const bool wide = platform == 3 || platform == 0;
      if (id != 6 || !(wide || (platform == 1 && encoding == 0))) continue;
      // A string that runs past the table is passed over, and the next record gets its chance.
      if (strings + offset + length > std::uint64_t(name_.offset) + name_.length) continue;
      // Two-byte text needs both bytes inside the length, so an odd last byte is ignored.
      for (std::uint32_t k = 0; k + (wide ? 1 : 0) < length; k += wide ? 2 : 1) {
        const std::uint32_t c = wide ? r.U16(strings + offset + k) : r.U(strings + offset + k, 1);
        // Printable ASCII but for the characters that end or escape a PDF name.
        if (c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%#").find(char(c)) == std::string_view::npos)
          found.push_back(char(c));
      }
    }
  }
  return found.empty() ? "Font" : found;
}

// Offsets into the whole file, not into glyf. `glyph` has to be below the glyph count, because the
// entry after it is read too. An empty range is a glyph without an outline, such as a space.
std::pair<std::uint32_t, std::uint32_t> TrueTypeFont::GlyphRange(std::uint16_t glyph) const {
  Reader r(bytes_);
  const auto at = [&](std::uint32_t g) {
    return long_loca_ ? r.U32(loca_.offset + 4ull * g) : 2u * r.U16(loca_.offset + 2ull * g);
  };
  return {glyf_.offset + at(glyph), glyf_.offset + at(glyph + 1u)};
}

// glyphs[i] becomes glyph i + 1 of the subset, and callers can number their text by that. Gives
// nothing when a glyph number is out of range or an outline is malformed.
std::optional<std::string> TrueTypeFont::Subset(const std::vector<std::uint16_t>& glyphs) const {
  // The kept glyphs in their new order: .notdef, `glyphs`, then the parts of composites.
  std::vector<std::uint16_t> kept{0};
  std::map<std::uint16_t, std::uint16_t> renumbered{{0, 0}};
  for (const std::uint16_t g : glyphs) {
    if (g >= glyph_count_) return std::nullopt;
    // A repeated glyph, or glyph 0, keeps its first number in the map but still takes a slot of
    // its own, so the numbers after it do not shift.
    renumbered.emplace(g, std::uint16_t(kept.size()));
    kept.push_back(g);
  }
  // Each kept glyph's bytes; a composite's component references rewritten as they are read,
  // the parts not yet kept added at the end (and read in turn, for nested composites).
  std::string glyf;
  std::vector<std::uint32_t> offsets;
  Reader r(bytes_);
  // Goes by index because `kept` grows inside the loop: parts appended there are reached later by
  // the same loop.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Glyph numbers have 16 bits in the tables written below.
    if (kept.size() > 0xFFFF) return std::nullopt;
    offsets.push_back(std::uint32_t(glyf.size()));
    const auto [begin, end] = GlyphRange(kept[i]);
    // A copy to edit; `r` goes on reading the original bytes, so rewritten values do not disturb
    // the parsing.
    std::string data = bytes_.substr(begin, end - begin);
    // The 10-byte header begins with the contour count, which is negative for a composite. A glyph
    // without data skips both branches.
    if (data.size() >= 10 && r.S16(begin) >= 0) {
      // A simple glyph's hinting instructions go: the outline is drawn as it is at every size,
      // as the PNG pages and the preview fill it.
      const std::uint64_t counts = 10 + 2ull * std::uint64_t(r.S16(begin));
      if (counts + 2 > data.size()) return std::nullopt;
      const std::uint64_t length = r.U16(begin + counts);
      if (counts + 2 + length > data.size()) return std::nullopt;
      data.erase(counts + 2, length);
      Set16(data, counts, 0);
    }
    if (data.size() >= 10 && r.S16(begin) < 0) {
      std::uint64_t at = 10;
      for (bool more = true; more;) {
        if (at + 4 > data.size()) return std::nullopt;
        const std::uint16_t flags = r.U16(begin + at), part = r.U16(begin + at + 2);
        if (part >= glyph_count_) return std::nullopt;
        // A part already kept keeps its number; this also stops composites that refer to each
        // other from being added without end.
        auto [place, added] = renumbered.emplace(part, std::uint16_t(kept.size()));
        if (added) kept.push_back(part);
        Set16(data, at + 2, place->second);
        Set16(data, at, flags & ~0x0100u);  // without the composite's instructions
        // Flag 0x0001 says that the two arguments are words, so such a component takes 8 bytes
        // before any scale, and otherwise 6.
        at += 4 + ((flags & 0x0001) ? 4 : 2);  // the arguments: words or bytes
        if (flags & 0x0008) at += 2;           // one scale
        else if (flags & 0x0040) at += 4;      // x and y scales
        else if (flags & 0x0080) at += 8;      // a two-by-two transformation
        more = flags & 0x0020;
      }
      if (at > data.size()) return std::nullopt;
      // Whatever follows the last component, the composite's instructions included, is cut off.
      data.resize(at);
    }
    glyf += data;
    // Padding to 4 bytes keeps the offsets even, which the short loca format needs because it
    // stores half of each.
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
  }
  offsets.push_back(std::uint32_t(glyf.size()));
  // Half an offset has to fit 16 bits, so the short format reaches 131070 bytes.
  const bool long_loca = glyf.size() > 2u * 0xFFFF;

  const auto table = [&](const Table& t) { return bytes_.substr(t.offset, t.length); };
  std::string head = table(head_).substr(0, 54);
  // The checksum field counts as zero while the sums are taken; the last step of the function
  // fills it in.
  Set32(head, 8, 0);
  Set16(head, 50, long_loca ? 1 : 0);
  std::string hhea = table(hhea_).substr(0, 36);
  // Each kept glyph gets a full metric below, so this count equals the glyph count.
  Set16(hhea, 34, std::uint32_t(kept.size()));
  std::string maxp = table(maxp_);
  Set16(maxp, 4, std::uint32_t(kept.size()));
  std::string hmtx, loca;
  for (const std::uint16_t g : kept) {
    Put16(hmtx, std::uint16_t(Advance(g)));
    // Past the full metrics the bearing comes from the array of bearings behind them: with 98
    // metrics, glyph 99 has it at 4 * 98 + 2 * 1 = 394.
    Put16(hmtx, g < h_metrics_ ? r.U16(hmtx_.offset + 4ull * g + 2)
                               : r.U16(hmtx_.offset + 4ull * h_metrics_ + 2ull * (g - h_metrics_)));
  }
  for (const std::uint32_t offset : offsets) long_loca ? Put32(loca, offset) : Put16(loca, offset / 2);
  if (!r.ok) return std::nullopt;

  // The tables in the order of their tags, as the table directory lists them.
  std::vector<std::pair<std::uint32_t, std::string>> tables;
  // No character map is written, so text using the subset has to name glyphs by number.
  tables.emplace_back(Tag("glyf"), std::move(glyf));
  tables.emplace_back(Tag("head"), std::move(head));
  tables.emplace_back(Tag("hhea"), std::move(hhea));
  tables.emplace_back(Tag("hmtx"), std::move(hmtx));
  tables.emplace_back(Tag("loca"), std::move(loca));
  tables.emplace_back(Tag("maxp"), std::move(maxp));

  std::string out;
  const std::uint32_t count = std::uint32_t(tables.size());
  // The directory's search fields come from the largest power of two within the count. Six tables
  // give 4 and 2, written as 64, 2 and 96 - 64 = 32.
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  Put32(out, 0x00010000);
  Put16(out, count);
  Put16(out, power * 16);
  Put16(out, log2);
  Put16(out, count * 16 - power * 16);
  // Table data starts right behind the directory, at 108 for six tables.
  std::size_t data_at = 12 + 16 * tables.size();
  std::size_t head_at = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == Tag("head")) head_at = data_at;
    Put32(out, tag);
    Put32(out, CheckSum(data));
    Put32(out, std::uint32_t(data_at));
    // The directory holds the unpadded length, while the next offset is rounded up to 4: a 54-byte
    // head occupies 56 bytes.
    Put32(out, std::uint32_t(data.size()));
    data_at += (data.size() + 3) / 4 * 4;
  }
  for (const auto& entry : tables) {
    out += entry.second;
    out.append((4 - out.size() % 4) % 4, '\0');
  }
  // Makes the 32-bit sum of the whole file 0xB1B0AFBA, as the format asks. It has to come last,
  // since any later change to the bytes would spoil the sum.
  Set32(out, head_at + 8, 0xB1B0AFBAu - CheckSum(out));
  return out;
}

// The first subtable that settles the pair ends the search, even with an adjustment of 0, which is
// why `found` is kept apart from the value.
int TrueTypeFont::Kerning(std::uint16_t first, std::uint16_t second) const {
  for (const std::uint32_t subtable : kern_subtables_) {
    bool found = false;
    const int adjustment = PairAdjustment(subtable, first, second, found);
    if (found) return adjustment;
  }
  return 0;
}

// Gives the change to the first glyph's advance in font units. `found` is set when this subtable
// settles the pair; it stays as it was when the pair is absent or a read fails.
int TrueTypeFont::PairAdjustment(std::uint32_t subtable, std::uint16_t first, std::uint16_t second,
                                 bool& found) const {
  Reader r(bytes_);
  // The index of `glyph` in the coverage table at `at`, or -1.
  const auto coverage_index = [&](std::uint32_t at, std::uint16_t glyph) -> long {
    const std::uint16_t format = r.U16(at), count = r.U16(at + 2);
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
      if (format == 1 && r.U16(at + 4 + 2ull * i) == glyph) return long(i);
      if (format == 2) {
        const std::uint64_t range = at + 4 + 6ull * i;
        const std::uint16_t start = r.U16(range), end = r.U16(range + 2);
        // A range stores the index of its first glyph: for glyphs 10 to 20 starting at index 5,
        // glyph 12 has index 7.
        if (glyph >= start && glyph <= end) return long(r.U16(range + 4)) + (glyph - start);
      }
    }
    return -1;
  };
  // A glyph that the class table does not list belongs to class 0, which is a class like the
  // others in the matrix below.
  const auto class_of = [&](std::uint32_t at, std::uint16_t glyph) -> std::uint16_t {
    const std::uint16_t format = r.U16(at);
    if (format == 1) {
      const std::uint16_t start = r.U16(at + 2), count = r.U16(at + 4);
      return glyph >= start && glyph - start < count ? r.U16(at + 6 + 2ull * (glyph - start)) : 0;
    }
    if (format == 2) {
      const std::uint16_t count = r.U16(at + 2);
      for (std::uint32_t i = 0; i < count && r.ok; ++i) {
        const std::uint64_t range = at + 4 + 6ull * i;
        if (glyph >= r.U16(range) && glyph <= r.U16(range + 2)) return r.U16(range + 4);
      }
    }
    return 0;
  };
  // The horizontal advance of a value record of `format` at `at`, and the record's size.
  const auto x_advance = [&](std::uint64_t at, std::uint16_t format) {
    if (!(format & 0x0004)) return 0;
    // Fields that are absent take no room, so the advance comes after whichever placements are
    // present: with format 5 it is 2 bytes in.
    return int(r.S16(at + 2 * ((format & 0x0001) + ((format & 0x0002) >> 1))));
  };
  const auto size_of = [](std::uint16_t format) {
    int fields = 0;
    // Clears the lowest set bit each time round, counting one 2-byte field a bit: format 5 takes 4
    // bytes.
    for (std::uint16_t f = format & 0xFF; f; f &= f - 1) ++fields;
    return 2ull * fields;
  };
  const std::uint16_t format = r.U16(subtable);
  const std::uint16_t format1 = r.U16(subtable + 4), format2 = r.U16(subtable + 6);
  // Coverage lists first glyphs alone; a glyph outside it leaves the pair to the next subtable.
  const long index = coverage_index(subtable + r.U16(subtable + 2), first);
  if (!r.ok || index < 0) return 0;
  if (format == 1) {
    if (index >= r.U16(subtable + 8)) return 0;
    const std::uint32_t set = subtable + r.U16(subtable + 10 + 2ull * index);
    const std::uint16_t count = r.U16(set);
    // Each record holds the second glyph and two values. The second value is not applied, but its
    // size is needed to step to the next record.
    const std::uint64_t record_size = 2 + size_of(format1) + size_of(format2);
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
      const std::uint64_t record = set + 2 + record_size * i;
      if (r.U16(record) != second) continue;
      const int adjustment = x_advance(record + 2, format1);
      found = r.ok;
      return r.ok ? adjustment : 0;
    }
  } else if (format == 2) {
    const std::uint16_t class1 = class_of(subtable + r.U16(subtable + 8), first);
    const std::uint16_t class2 = class_of(subtable + r.U16(subtable + 10), second);
    const std::uint16_t class1_count = r.U16(subtable + 12), class2_count = r.U16(subtable + 14);
    if (!r.ok || class1 >= class1_count || class2 >= class2_count) return 0;
    const std::uint64_t record_size = size_of(format1) + size_of(format2);
    // The matrix has a row for each first class. With 5 second classes and 2-byte records, classes
    // 2 and 3 are record 13, at 16 + 26 = 42.
    const std::uint64_t record = subtable + 16 + record_size * (std::uint64_t(class1) * class2_count + class2);
    const int adjustment = x_advance(record, format1);
    // A covered first glyph with valid classes settles the pair here, even when the adjustment is
    // 0.
    found = r.ok;
    return r.ok ? adjustment : 0;
  }
  return 0;
}

// Advances stay in font units, so a set line can be placed at different sizes. A character without
// a glyph is kept as glyph 0, together with its character.
std::vector<SetGlyph> SetLine(const TrueTypeFont& face, std::string_view utf8) {
  std::vector<SetGlyph> line;
  Script run = Script::Common;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = NextScalar(utf8, at);
    const Script script = ScriptOf(c);
    // A character of another script starts a new run; Common ones join the run they are in.
    const bool same_run = script == Script::Common || run == Script::Common || script == run;
    if (script != Script::Common) run = script;
    const std::uint16_t glyph = face.GlyphOf(c);
    // Kerning goes to the advance of the glyph before, so it moves the new glyph and what follows
    // it.
    if (!line.empty() && same_run) line.back().advance += face.Kerning(line.back().glyph, glyph);
    line.push_back(SetGlyph{glyph, face.Advance(glyph), c});
  }
  return line;
}

// Gives one position more than there are glyphs: the first is 0 and the last is the width of the
// line.
std::vector<double> PenPositions(const TrueTypeFont& face, const std::vector<SetGlyph>& line, int em) {
  // FreeType's scale of the face at `em` pixels (16.16) for the glyphs' own advances, which Qt
  // takes from the linear advance cut down to 1/64 pixel; HarfBuzz's (the em in 1/64 pixel per
  // unit, 16.16) for the kerning, rounded.
  const std::int64_t units = face.UnitsPerEm();
  const std::int64_t x_scale = FtDivFix(std::int64_t(em) * 64, units);
  const std::int64_t kern_scale = (std::int64_t(em) * 64 << 16) / units;
  std::vector<double> positions{0};
  std::int64_t pen = 0;  // 1/64 pixel
  for (const SetGlyph& g : line) {
    // The face's own advance is taken out again, because it and the kerning are scaled and rounded
    // in different ways.
    const int own = face.Advance(g.glyph);
    // At 12 pixels and 1000 units per em the scale is 50332; an advance of 500 gives 393219, cut
    // down to 384, or 6 pixels.
    pen += FtMulDiv(own, x_scale, 64) >> 10;
    // The added half makes the shift round to the nearest: a kerning of -50 in the same face gives
    // -38, about -0.59 pixel.
    pen += (std::int64_t(g.advance - own) * kern_scale + 32768) >> 16;
    positions.push_back(double(pen) / 64);
  }
  return positions;
}

// A negative height is the em itself in pixels, a positive one the whole cell from ascent to
// descent, and zero asks for the default size.
TextCellSize TextCellOf(const TrueTypeFont& face, std::int32_t height, std::int32_t dpi) {
  const int units = face.UnitsPerEm();
  const auto ascent = [&](double px) { return FixedPixels(face.Ascent(), px, units); };
  const auto descent = [&](double px) { return FixedPixels(face.Descent(), px, units); };
  TextCellSize cell;
  if (height <= 0) {
    // Qt's default font is 9 points; a point size becomes whole pixels at the device's dpi.
    constexpr double kDefaultPointSize = 9;
    // At 600 dpi the default 9 points are 75 pixels.
    const double px = height < 0 ? -double(height)
                                 : double(QtRound(std::floor(kDefaultPointSize * dpi / 72 * 100 + 0.5) / 100));
    cell.em = px;
    cell.ascent = ascent(px);
    cell.descent = descent(px);
    return cell;
  }
  // The face's cell height at a reference em decides the whole em; the scale makes up the rest.
  constexpr int kReferenceEm = 1000;
  // With ascent 1160 and descent 288 in 1000 units the reference line is 1448, so a height of 100
  // asks for an em of 69.06, taken as 69.
  const double reference_line = ascent(kReferenceEm) + descent(kReferenceEm);
  const double em = reference_line > 0 ? height * double(kReferenceEm) / reference_line : height;
  cell.em = double(std::max<std::int64_t>(1, QtRound(em)));
  const double a = ascent(cell.em), d = descent(cell.em);
  const double line = a + d;
  // That em's line is 99.921875 pixels, so the scale is about 1.0008, and the scaled ascent and
  // descent add up to the height asked for.
  if (line > 0) cell.scale = height / line;
  cell.ascent = a * cell.scale;
  cell.descent = d * cell.scale;
  return cell;
}

}  // namespace dotdrill::pdf
