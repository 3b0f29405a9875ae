/*
 * Records drawing calls as integers in the newest document and writes the documents out as JSON.
 * The drawing methods go through Add, which appends an operation code and its operands; TextOut
 * keeps its string apart and records only the index. BeginDoc has to come first, because calls
 * made while there is no document are dropped. The remembered last picture is shared state:
 * StretchDraw sets it to skip an immediate repeat, and lines, texts and ink changes forget it.
 */
#include "web/compact_canvas.h"

#include <cstdio>
#include <limits>

namespace dotdrill::web {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and escape
        // them; here they pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void CompactCanvas::Add(CompactOp op, std::initializer_list<std::int32_t> operands) {
  if (documents_.empty()) return;  // nothing is drawn outside a document
  std::vector<std::int32_t>& calls = documents_.back().calls;
  calls.push_back(static_cast<std::int32_t>(op));
  calls.insert(calls.end(), operands);
}

void CompactCanvas::BeginDoc() {
  documents_.emplace_back();
  // The first picture of a document is recorded even if it equals the last one of the document
  // before.
  ink_ = 0;
  have_last_ = false;
}

void CompactCanvas::StretchDraw(const Rect& r, Picture picture) {
  // A rectangle with no room, or wider than an int can say, paints nothing on the native backend.
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  if (w <= 0 || h <= 0 || w > std::numeric_limits<std::int32_t>::max() || h > std::numeric_limits<std::int32_t>::max())
    return;
  const std::pair<Rect, Picture> draw{r, picture};
  // Pen, move and font calls don't clear the memory, so a repeat after them is still skipped.
  if (have_last_ && last_ == draw) return;
  Add(CompactOp::Draw, {static_cast<std::int32_t>(picture), r.left, r.top, r.right, r.bottom});
  have_last_ = true;
  last_ = draw;
}

void CompactCanvas::SetPenWidth(std::int32_t width) { Add(CompactOp::Pen, {width}); }
void CompactCanvas::MoveTo(std::int32_t x, std::int32_t y) { Add(CompactOp::Move, {x, y}); }

void CompactCanvas::LineTo(std::int32_t x, std::int32_t y) {
  Add(CompactOp::Line, {x, y});
  have_last_ = false;
}

void CompactCanvas::SetFontHeight(std::int32_t height) { Add(CompactOp::Font, {height}); }

void CompactCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (documents_.empty()) return;
  std::vector<std::string>& texts = documents_.back().texts;
  // The index is taken before the string is appended: the first text gets 0, the second 1.
  Add(CompactOp::Text, {x, y, static_cast<std::int32_t>(texts.size())});
  texts.emplace_back(utf8);
  have_last_ = false;
}

void CompactCanvas::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Red 255, green 128, blue 0 pack to 0xFF8000, which the JSON shows as 16744448.
  const std::int32_t ink = (red << 16) | (green << 8) | blue;
  // A picture drawn again in another ink is a draw of its own.
  if (ink != ink_) have_last_ = false;
  ink_ = ink;
  Add(CompactOp::Color, {ink});
}

void CompactCanvas::WriteJson(std::string& out) const {
  out += '[';
  for (std::size_t d = 0; d < documents_.size(); ++d) {
    if (d) out += ',';
    out += "{\"calls\":[";
    const Document& doc = documents_[d];
    for (std::size_t i = 0; i < doc.calls.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(doc.calls[i]);
    }
    out += "],\"texts\":[";
    for (std::size_t i = 0; i < doc.texts.size(); ++i) {
      if (i) out += ',';
      AppendJsonString(out, doc.texts[i]);
    }
    out += "]}";
  }
  out += ']';
}

}  // namespace dotdrill::web
