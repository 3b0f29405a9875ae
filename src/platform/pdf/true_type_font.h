// A TrueType face read from its bytes, for the PDF writer: the glyph of a character, the glyphs'
// advances and boxes, the face's metrics, and a cut-down font program holding only the glyphs a
// document uses. Read-only after Read(); plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotdrill::pdf {

class TrueTypeFont {
 public:
  // The face in `bytes` (a TrueType font with glyf outlines, one face, not a collection), or
  // nothing when they are not one this reader understands (a table missing, cut short or
  // inconsistent). Never reads outside `bytes`. A face without cmap (a subset) is read, and has
  // no characters; one whose cmap has no Unicode map of format 4 or 12 is not.
  static std::optional<TrueTypeFont> Read(std::string bytes);

  int UnitsPerEm() const;
  int GlyphCount() const;
  // The glyph of `c` in the face's Unicode character map (format 4 or 12); 0 (.notdef) when the
  // face has none.
  std::uint16_t GlyphOf(char32_t c) const;
  // The advance width of `glyph` in font units (the last hmtx width past numberOfHMetrics); 0 for
  // a glyph the face does not have.
  int Advance(std::uint16_t glyph) const;

  struct Box {
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // font units, y up
  };
  // The face's bounding box (head).
  Box FontBox() const;
  // The ascent and descent (descent positive, below the baseline) in font units, as Qt's font
  // metrics measure the face: the ones canvas_text.cpp adds up to a text cell's height. Qt takes
  // hhea's ascender and descender and lets OS/2 override them when it is long enough: its typo
  // values when the face asks for them (fsSelection bit 7), else its win values; a pair that is
  // both zero is ignored.
  int Ascent() const;
  int Descent() const;
  // The cap height (OS/2 sCapHeight when present, else the face's ascent), and the PostScript
  // name (name id 6; "Font" when missing), as a PDF font descriptor gives them. The name keeps
  // only the printable ASCII a PDF name may hold without escapes.
  int CapHeight() const;
  std::string PostScriptName() const;

  // A complete TrueType font program with only `glyphs` in it, for embedding as a PDF
  // CIDFontType2 with /CIDToGIDMap /Identity: glyph 0 stays .notdef, glyphs[i] becomes glyph
  // i + 1, and the parts of a composite glyph follow after the last of `glyphs`, its references
  // renumbered. Tables: head (checksum adjustment set), hhea, maxp, hmtx, loca and glyf, the
  // glyphs without their hinting instructions (and so no cvt, fpgm or prep), so that a reader
  // fills each outline as it is, as the PNG pages do; no cmap, name or post (a PDF font program
  // needs none).
  // Nothing when a glyph is out of range or a composite glyph cannot be read.
  std::optional<std::string> Subset(const std::vector<std::uint16_t>& glyphs) const;

  // The horizontal kerning of the face's GPOS "kern" feature from `first` to `second`, in font
  // units (added to the advance of `first`): 0 without one. The first subtable that has the pair
  // decides, as in a shaper.
  int Kerning(std::uint16_t first, std::uint16_t second) const;

 private:
  struct Table {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool Present() const { return length > 0; }
  };
  explicit TrueTypeFont(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Parse();
  bool ParseCmap();
  bool ParseMetrics();
  void ParseKerning();
  // The bytes of `glyph` in glyf: [begin, end) offsets into bytes_.
  std::pair<std::uint32_t, std::uint32_t> GlyphRange(std::uint16_t glyph) const;
  int PairAdjustment(std::uint32_t subtable, std::uint16_t first, std::uint16_t second, bool& found) const;

  std::string bytes_;
  Table head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_, os2_, name_, gpos_;
  int units_per_em_ = 0;
  int glyph_count_ = 0;
  int h_metrics_ = 0;
  bool long_loca_ = false;
  int ascent_ = 0, descent_ = 0, cap_height_ = 0;
  // The chosen Unicode subtable of cmap: its offset in bytes_, its format (4 or 12) and length.
  std::uint32_t cmap_subtable_ = 0, cmap_length_ = 0;
  int cmap_format_ = 0;
  // The offsets in bytes_ of the pair-adjustment subtables of the "kern" feature, in lookup order.
  std::vector<std::uint32_t> kern_subtables_;
};

// A line of text in the face: each character's glyph and advance in font units, in order, set as
// Qt sets the canvas's text (see canvas_text.cpp): the advances include the face's kerning
// between neighbours of one script run (Qt shapes each run of Han, Hiragana, Katakana or Latin
// characters, with the punctuation and digits among them, on its own). No ligatures are formed
// (Qt forms the text face's ff, fi and fl) and no glyph is moved off its pen position: the sheets'
// sentences need neither. A character the face lacks is glyph 0.
struct SetGlyph {
  std::uint16_t glyph = 0;
  int advance = 0;
  char32_t character = 0;  // the character the glyph writes
};
std::vector<SetGlyph> SetLine(const TrueTypeFont& face, std::string_view utf8);

// The pen position of each glyph of `line` (from SetLine) along the baseline, in pixels from the
// first glyph's, with the face set at `em` whole pixels: where Qt puts them. Qt keeps positions
// in 1/64 pixel, each glyph's own advance cut down to it as FreeType scales it and the kerning
// rounded as HarfBuzz scales it, so these drift from advances times em / units per em by up to
// 1/64 pixel a glyph. One more entry than `line`: the pen after the last glyph.
std::vector<double> PenPositions(const TrueTypeFont& face, const std::vector<SetGlyph>& line, int em);

// A canvas text cell in the face, computed as canvas_text.cpp's CanvasTextCell computes it with
// Qt on a PDF device of `dpi` (the whole-pixel em size, the scale, the ascent and descent in
// device pixels after the scale), so that text drawn at em * scale with its baseline `ascent`
// below the cell's top lands where Qt's PDF writer puts it. Height 0 is Qt's default font size
// (9 points at `dpi`), a negative height an em of -height pixels, both unscaled.
struct TextCellSize {
  double em = 0;       // the pixel size the text is set at, before `scale`
  double scale = 1;
  double ascent = 0;   // device pixels, scaled
  double descent = 0;  // device pixels, scaled
};
TextCellSize TextCellOf(const TrueTypeFont& face, std::int32_t height, std::int32_t dpi);

}  // namespace dotdrill::pdf
