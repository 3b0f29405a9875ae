#include "platform/pdf/pdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/pdf/glyph_placements.h"
#include "platform/pdf/pdf_objects.h"

namespace dotdrill::pdf {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xffffff;

// Four hex digits of a 16-bit value: a glyph's number in its face's subset, as a string with the
// Identity-H encoding writes it, or a UTF-16 unit.
void PutHex4(std::string& out, std::uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xf];
}

// A colour operator, for filling or for stroking: grey when red, green and blue are equal, else
// RGB.
std::string ColourOp(std::uint32_t rgb, bool stroke) {
  const int r = int(rgb >> 16) & 0xff, g = int(rgb >> 8) & 0xff, b = int(rgb) & 0xff;
  if (r == g && g == b) return Number(r / 255.0, 3) + (stroke ? " G\n" : " g\n");
  return Number(r / 255.0, 3) + " " + Number(g / 255.0, 3) + " " + Number(b / 255.0, 3) + (stroke ? " RG\n" : " rg\n");
}

// A circle as four Bezier curves, in the current coordinates.
std::string CirclePath(double cx, double cy, double r) {
  constexpr double k = 0.5522847498307936;  // 4/3 (sqrt 2 - 1): the control points of a quarter circle
  const double c = k * r;
  auto p = [](double x, double y) { return Number(x, 3) + " " + Number(y, 3) + " "; };
  return p(cx + r, cy) + "m " + p(cx + r, cy + c) + p(cx + c, cy + r) + p(cx, cy + r) + "c " + p(cx - c, cy + r) +
         p(cx - r, cy + c) + p(cx - r, cy) + "c " + p(cx - r, cy - c) + p(cx - c, cy - r) + p(cx, cy - r) + "c " +
         p(cx + c, cy - r) + p(cx + r, cy - c) + p(cx + r, cy) + "c h\n";
}

// A rectangle worth drawing: right of its left edge and below its top.
bool Paintable(const Rect& r) {
  return std::int64_t(r.right) - r.left > 0 && std::int64_t(r.bottom) - r.top > 0;
}

// The UTF-16 hex of one character, as a ToUnicode map writes it.
std::string Utf16Hex(char32_t c) {
  std::string out;
  if (c >= 0x10000) {
    const std::uint32_t v = std::uint32_t(c) - 0x10000;
    PutHex4(out, 0xd800 + (v >> 10)), PutHex4(out, 0xdc00 + (v & 0x3ff));
  } else {
    PutHex4(out, std::uint32_t(c));
  }
  return out;
}

// A PDF string of `text`: brackets and backslash escaped, any byte outside printable ASCII as an
// octal escape.
std::string TextString(std::string_view text) {
  std::string out = "(";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7)), 0};
      out += octal;
      continue;
    }
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

}  // namespace

// A face as embedded in one file: the glyphs drawn so far in the order first drawn, glyph i of
// `used` being number i + 1 of the subset, with the character each writes.
struct PdfCanvas::Face {
  const TrueTypeFont* font = nullptr;
  std::string name;  // the resource name in the pages: "G" or "T"
  std::vector<std::uint16_t> used;
  std::vector<char32_t> characters;
  std::map<std::uint16_t, std::uint16_t> number;  // glyph -> its number in the subset

  std::uint16_t Use(std::uint16_t glyph, char32_t character) {
    const auto [at, added] = number.try_emplace(glyph, std::uint16_t(used.size() + 1));
    if (added) {
      used.push_back(glyph);
      characters.push_back(character);
    }
    return at->second;
  }
  void Clear() {
    used.clear();
    characters.clear();
    number.clear();
  }
};

// The open page: its content so far, the state that content has left the page in, and the boxes
// it has drawn on, which decide whether a glyph's white ground can cover anything.
struct PdfCanvas::PageState {
  std::string content;
  bool in_text = false;
  const Face* font = nullptr;  // the text font set, or none yet
  std::uint32_t fill = kBlack, stroke = kBlack;
  double line_width = 1;
  std::optional<std::pair<Rect, Picture>> last_picture;

  // The page in cells of kCell device pixels, each listing the boxes drawn that reach into it.
  static constexpr std::int32_t kCell = 256;
  struct Box {
    double left, top, right, bottom;
  };
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Box>> cells;

  template <typename F>
  void ForCells(const Box& b, F&& f) {
    const auto cell = [](double v) { return std::int32_t(std::floor(std::clamp(v, -1e9, 1e9) / kCell)); };
    for (std::int32_t cy = cell(b.top); cy <= cell(b.bottom); ++cy)
      for (std::int32_t cx = cell(b.left); cx <= cell(b.right); ++cx) f(std::make_pair(cx, cy));
  }
  // Something is drawn within `b` (its anti-aliased edge a pixel beyond it counted in).
  void Drawn(Box b) {
    b = {b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
    ForCells(b, [&](const auto& key) { cells[key].push_back(b); });
  }
  // Whether anything drawn so far reaches into `b`.
  bool Covers(const Box& b) {
    bool found = false;
    ForCells(b, [&](const auto& key) {
      if (found) return;
      const auto at = cells.find(key);
      if (at == cells.end()) return;
      for (const Box& d : at->second)
        if (d.left < b.right && b.left < d.right && d.top < b.bottom && b.top < d.bottom) {
          found = true;
          return;
        }
    });
    return found;
  }
};

PdfCanvas::PdfCanvas(const PdfArtwork& artwork, const PdfPage& page, PdfFiles files, std::unique_ptr<PdfSink> sink,
                     std::string title)
    : artwork_(artwork), page_(page), files_(files), sink_(std::move(sink)), title_(std::move(title)) {
  // Without the faces a sheet would come out with its digits or its sentence missing: that is
  // refused before the first page.
  error_ = artwork_.error;
  if (!error_ && (!artwork_.glyph_face || !artwork_.text_face))
    error_ = DeviceError{DeviceFault::BrokenArtwork, std::string(), "the built-in faces are missing"};
  if (!error_) error_ = sink_->SetupError();
  if (artwork_.glyph_face) {
    glyph_face_ = std::make_unique<Face>();
    glyph_face_->font = &*artwork_.glyph_face;
    glyph_face_->name = "G";
  }
  if (artwork_.text_face) {
    text_face_ = std::make_unique<Face>();
    text_face_->font = &*artwork_.text_face;
    text_face_->name = "T";
  }
}

PdfCanvas::~PdfCanvas() {
  try {
    if (!finished_) sink_->Abandon();
  } catch (...) {
  }
}

void PdfCanvas::Fail(const DeviceError& error) {
  if (!error_) error_ = error;
  in_document_ = false;
  page_state_.reset();
  pages_.clear();
  sink_->Abandon();
}

void PdfCanvas::BeginDoc() {
  if (error_ || finished_ || in_document_) return;
  in_document_ = true;
  ++documents_;
  ink_ = kBlack;
  if (files_ == PdfFiles::OnePerDocument) {
    glyph_face_->Clear();
    text_face_->Clear();
    images_.clear();
  }
  page_state_ = std::make_unique<PageState>();
  // Device pixels from the canvas's top-left corner, y down, to the page's points; round caps
  // and joins, as a pen on the canvas draws.
  const double s = 72.0 / page_.dpi;
  page_state_->content = Number(s, 6) + " 0 0 " + Number(-s, 6) + " " + Number(page_.left * s, 4) + " " +
                         Number(page_.height_pt - page_.top * s, 4) + " cm 1 J 1 j\n";
}

void PdfCanvas::EndDoc() {
  if (!Drawing()) return;
  EndText();
  in_document_ = false;
  std::optional<std::string> content = Deflated(page_state_->content);
  page_state_.reset();
  if (!content) return Fail(DeviceError{DeviceFault::NoMemory, std::string(), "the page of the PDF"});
  if (files_ == PdfFiles::OneForTheRun) {
    pages_.push_back(std::move(*content));
    return;
  }
  std::optional<std::string> file = FileOf({std::move(*content)});
  if (!file) return Fail(DeviceError{DeviceFault::NoMemory, std::string(), "the PDF of the document"});
  DeviceError error;
  if (!sink_->Take(std::move(*file), error)) Fail(error);
}

void PdfCanvas::EndText() {
  if (!page_state_->in_text) return;
  page_state_->content += "ET\n";
  page_state_->in_text = false;
}

void PdfCanvas::BeginText(const Face& face) {
  PageState& p = *page_state_;
  if (!p.in_text) {
    p.content += "BT\n";
    p.in_text = true;
  }
  // The font is graphics state: it stays set from one text object to the next.
  if (p.font != &face) {
    p.content += "/" + face.name + " 1 Tf\n";
    p.font = &face;
  }
}

void PdfCanvas::UseFill(std::uint32_t rgb) {
  if (page_state_->fill == rgb) return;
  page_state_->content += ColourOp(rgb, false);
  page_state_->fill = rgb;
}

void PdfCanvas::UseStroke(std::uint32_t rgb) {
  if (page_state_->stroke == rgb) return;
  page_state_->content += ColourOp(rgb, true);
  page_state_->stroke = rgb;
}

void PdfCanvas::Ground(double left, double top, double right, double bottom) {
  // An opaque glyph covers what was drawn under it with white; where nothing was, the white of
  // the paper is already there and the ground is left out.
  PageState& p = *page_state_;
  const PageState::Box box{left, top, right, bottom};
  if (p.Covers(box)) {
    EndText();
    UseFill(kWhite);
    p.content += Number(left) + " " + Number(top) + " " + Number(right - left) + " " + Number(bottom - top) + " re f\n";
  }
  p.Drawn(box);
}

void PdfCanvas::StretchDraw(const Rect& r, Picture picture) {
  if (!Drawing() || !Paintable(r)) return;
  PageState& p = *page_state_;
  const std::pair<Rect, Picture> draw{r, picture};
  // The pictures are opaque: one drawn again into the rectangle it was just drawn into, with
  // nothing drawn in between, changes nothing.
  if (p.last_picture == draw) return;
  if (PlacementOf(picture))
    DrawGlyph(r, picture);
  else
    DrawPicture(r, picture);
  if (Drawing()) page_state_->last_picture = draw;
}

void PdfCanvas::DrawGlyph(const Rect& r, Picture picture) {
  const GlyphPlacement& g = *PlacementOf(picture);
  PageState& p = *page_state_;
  Ground(r.left, r.top, r.right, r.bottom);
  UseFill(ink_);
  // The box's pixels to the rectangle's, then each piece's run into the box.
  const double tx = double(std::int64_t(r.right) - r.left) / g.box_width;
  const double ty = double(std::int64_t(r.bottom) - r.top) / g.box_height;
  for (const GlyphPiece& piece : g.pieces) {
    for (const RunGlyph& glyph : piece.glyphs) {
      BeginText(*glyph_face_);
      const double a = kRunEm * piece.sx * tx, d = -kRunEm * piece.sy * ty;
      const double e = (piece.sx * glyph.x + piece.dx) * tx + r.left;
      const double f = (piece.sy * glyph.y + piece.dy) * ty + r.top;
      p.content += Number(a) + " 0 0 " + Number(d) + " " + Number(e) + " " + Number(f) + " Tm<";
      PutHex4(p.content, glyph_face_->Use(glyph.glyph, glyph.character));
      p.content += ">Tj\n";
    }
  }
  if (g.has_ring) {
    EndText();
    UseStroke(ink_);
    // Stroked in the box's coordinates, as the ring of a picture is stretched with it.
    p.content += "q " + Number(tx, 6) + " 0 0 " + Number(ty, 6) + " " + Number(r.left) + " " + Number(r.top) + " cm " +
                 Number(g.ring.pen_width, 3) + " w\n" + CirclePath(g.ring.centre_x, g.ring.centre_y, g.ring.radius) +
                 "S Q\n";
  }
}

void PdfCanvas::DrawPicture(const Rect& r, Picture picture) {
  const auto pixels = artwork_.pictures.find(picture);
  if (pixels == artwork_.pictures.end() || pixels->second.width <= 0 || pixels->second.height <= 0) return;
  PageState& p = *page_state_;
  EndText();
  const auto [at, added] = images_.try_emplace({picture, ink_}, int(images_.size()));
  // The picture is opaque: its own white covers what lay under it.
  p.content += "q " + std::to_string(std::int64_t(r.right) - r.left) + " 0 0 " +
               std::to_string(std::int64_t(r.top) - r.bottom) + " " + std::to_string(r.left) + " " +
               std::to_string(r.bottom) + " cm /I" + std::to_string(at->second) + " Do Q\n";
  p.Drawn({double(r.left), double(r.top), double(r.right), double(r.bottom)});
}

void PdfCanvas::SetPenWidth(std::int32_t width) { pen_width_ = width; }

void PdfCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  x_ = x;
  y_ = y;
}

void PdfCanvas::LineTo(std::int32_t x, std::int32_t y) {
  if (Drawing()) {
    PageState& p = *page_state_;
    EndText();
    UseStroke(ink_);
    // A pen of no width draws the thinnest line the device can.
    const double width = std::max<std::int32_t>(pen_width_, 0);
    if (p.line_width != width) {
      p.content += Number(width) + " w\n";
      p.line_width = width;
    }
    p.content += std::to_string(x_) + " " + std::to_string(y_) + " m " + std::to_string(x) + " " + std::to_string(y) +
                 " l S\n";
    const double half = std::max(width, 1.0) / 2;
    p.Drawn({std::min<double>(x_, x) - half, std::min<double>(y_, y) - half, std::max<double>(x_, x) + half,
             std::max<double>(y_, y) + half});
    p.last_picture.reset();
  }
  x_ = x;
  y_ = y;
}

void PdfCanvas::SetFontHeight(std::int32_t height) { font_height_ = height; }

void PdfCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (!Drawing()) return;
  PageState& p = *page_state_;
  const TrueTypeFont& face = *text_face_->font;
  const TextCellSize cell = TextCellOf(face, font_height_, page_.dpi);
  const double size = cell.em * cell.scale;  // device pixels to the em
  const std::vector<SetGlyph> line = SetLine(face, utf8);
  // Each glyph where Qt sets it at the whole em, in pixels of that em, then scaled as the cell is.
  const std::vector<double> pen = PenPositions(face, line, int(std::lround(cell.em)));
  const double width = pen.empty() ? 0 : pen.back() * cell.scale;
  // The text is written on the canvas's white ground, as a canvas with its default solid brush
  // writes it.
  Ground(x, y, x + width, y + cell.ascent + cell.descent);
  UseFill(ink_);
  BeginText(*text_face_);
  p.content += Number(size, 3) + " 0 0 " + Number(-size, 3) + " " + std::to_string(x) + " " +
               Number(y + cell.ascent) + " Tm[<";
  // Each character's glyph, in order. A reader puts each glyph after the last by its width in
  // the file, the face's own advance; where the line sets the next one closer or further (its
  // kerning, Qt's rounding), the difference goes between them, in thousandths of the em.
  for (std::size_t i = 0; i < line.size(); ++i) {
    PutHex4(p.content, text_face_->Use(line[i].glyph, line[i].character));
    if (i + 1 >= line.size() || cell.em <= 0) continue;
    const double closer =
        (double(face.Advance(line[i].glyph)) / face.UnitsPerEm() - (pen[i + 1] - pen[i]) / std::lround(cell.em)) * 1000;
    if (std::fabs(closer) >= 0.0005) p.content += ">" + Number(closer, 3) + "<";
  }
  p.content += ">]TJ\n";
  p.last_picture.reset();
}

void PdfCanvas::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::uint32_t ink = (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
  // A picture drawn again in another ink is a draw of its own.
  if (ink != ink_ && page_state_) page_state_->last_picture.reset();
  ink_ = ink;
}

bool PdfCanvas::Finish() {
  if (finished_) return !error_;
  if (in_document_) EndDoc();
  finished_ = true;
  if (error_) return false;
  DeviceError error;
  if (files_ == PdfFiles::OneForTheRun && !pages_.empty()) {
    std::optional<std::string> file = FileOf(pages_);
    pages_.clear();
    if (!file) error = DeviceError{DeviceFault::NoMemory, std::string(), "the PDF file"};
    if (!file || !sink_->Take(std::move(*file), error)) {
      error_ = error;
      sink_->Abandon();
      return false;
    }
  }
  if (!sink_->Finish(error)) {
    error_ = error;
    sink_->Abandon();
    return false;
  }
  return true;
}

std::optional<std::string> PdfCanvas::FileOf(const std::vector<std::string>& pages) {
  PdfObjects o;
  const int catalog = o.Reserve(), tree = o.Reserve(), resources = o.Reserve(), info = o.Reserve();
  std::string fonts, images;
  for (Face* face : {glyph_face_.get(), text_face_.get()}) {
    if (face->used.empty()) continue;
    const TrueTypeFont& font = *face->font;
    const std::optional<std::string> program = font.Subset(face->used);
    if (!program) return std::nullopt;
    // A subset's name starts with six capitals of its own, drawn here from the glyphs it holds.
    std::uint32_t hash = 2166136261u;
    for (const std::uint16_t g : face->used) hash = (hash ^ g) * 16777619u;
    std::string name;
    for (int k = 0; k < 6; ++k, hash /= 26) name += char('A' + hash % 26);
    name += "+" + font.PostScriptName();
    const double unit = 1000.0 / font.UnitsPerEm();
    auto units = [unit](int v) { return std::to_string(std::lround(v * unit)); };
    const int type0 = o.Reserve(), cid = o.Reserve(), descriptor = o.Reserve(), file = o.Reserve(),
              to_unicode = o.Reserve();
    if (!o.PutStream(file, "/Length1 " + std::to_string(program->size()), *program)) return std::nullopt;
    const TrueTypeFont::Box box = font.FontBox();
    o.Put(descriptor, "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[" + units(box.x_min) + " " +
                          units(box.y_min) + " " + units(box.x_max) + " " + units(box.y_max) +
                          "]/ItalicAngle 0/Ascent " + units(font.Ascent()) + "/Descent -" + units(font.Descent()) +
                          "/CapHeight " + units(font.CapHeight()) + "/StemV 80/FontFile2 " + std::to_string(file) +
                          " 0 R>>");
    std::string widths;
    for (const std::uint16_t g : face->used) widths += (widths.empty() ? "" : " ") + units(font.Advance(g));
    o.Put(cid, "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                   "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
                   std::to_string(descriptor) + " 0 R/W[1[" + widths + "]]/CIDToGIDMap/Identity>>");
    // Which character each glyph writes, for copying the text out of the PDF.
    std::string map =
        "/CIDInit/ProcSet findresource begin 12 dict begin begincmap/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)"
        "/Supplement 0>>def/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n1 begincodespacerange<0000><FFFF>"
        "endcodespacerange\n";
    for (std::size_t first = 0; first < face->used.size(); first += 100) {
      const std::size_t n = std::min<std::size_t>(100, face->used.size() - first);
      map += std::to_string(n) + " beginbfchar\n";
      for (std::size_t k = first; k < first + n; ++k) {
        std::string code;
        PutHex4(code, std::uint16_t(k + 1));
        map += "<" + code + "><" + Utf16Hex(face->characters[k] ? face->characters[k] : 0xfffd) + ">\n";
      }
      map += "endbfchar\n";
    }
    map += "endcmap CMapName currentdict/CMap defineresource pop end end\n";
    if (!o.PutStream(to_unicode, "", map)) return std::nullopt;
    o.Put(type0, "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[" +
                     std::to_string(cid) + " 0 R]/ToUnicode " + std::to_string(to_unicode) + " 0 R>>");
    fonts += "/" + face->name + " " + std::to_string(type0) + " 0 R";
  }
  for (const auto& [key, index] : images_) {
    const GreyPicture& picture = artwork_.pictures.at(key.first);
    const int image = o.Reserve();
    std::string entries = "/Type/XObject/Subtype/Image/Width " + std::to_string(picture.width) + "/Height " +
                          std::to_string(picture.height) + "/BitsPerComponent 8/ColorSpace";
    if (key.second == kBlack) {
      entries += "/DeviceGray";
    } else {
      // A tinted picture: each grey goes from the ink at black to white at white.
      std::string table;
      for (int v = 0; v < 256; ++v)
        for (const int shift : {16, 8, 0}) {
          const int c = int(key.second >> shift) & 0xff;
          table += char((c * (255 - v) + 255 * v) / 255);
        }
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string hex;
      for (const char c : table) hex += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf], hex += kHex[c & 0xf];
      entries += "[/Indexed/DeviceRGB 255<" + hex + ">]";
    }
    if (!o.PutStream(image, entries, picture.pixels)) return std::nullopt;
    images += "/I" + std::to_string(index) + " " + std::to_string(image) + " 0 R";
  }
  std::string resource_entries = "<<";
  if (!fonts.empty()) resource_entries += "/Font<<" + fonts + ">>";
  if (!images.empty()) resource_entries += "/XObject<<" + images + ">>";
  o.Put(resources, resource_entries + ">>");
  std::string kids;
  const std::string media = "[0 0 " + Number(page_.width_pt, 3) + " " + Number(page_.height_pt, 3) + "]";
  for (const std::string& content : pages) {
    const int page = o.Reserve(), stream = o.Reserve();
    if (!o.PutStream(stream, "/Filter/FlateDecode", content, false)) return std::nullopt;
    o.Put(page, "<</Type/Page/Parent " + std::to_string(tree) + " 0 R/MediaBox" + media + "/Resources " +
                    std::to_string(resources) + " 0 R/Contents " + std::to_string(stream) + " 0 R>>");
    kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
  }
  o.Put(tree, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages.size()) + ">>");
  o.Put(catalog, "<</Type/Catalog/Pages " + std::to_string(tree) + " 0 R>>");
  o.Put(info, "<</Title" + TextString(title_) + "/Creator(dotdrill)/Producer(dotdrill)>>");
  return o.File(catalog, info);
}

}  // namespace dotdrill::pdf
