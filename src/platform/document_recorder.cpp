/*
 * Records drawing calls as variant values, one list per document, and replays them onto another
 * printer. BeginDoc starts a new list, and each later call is appended to the last one through
 * Add. Replay visits a list in recorded order, so pen, font and colour changes again come before
 * the drawing they affected.
 */
#include "platform/document_recorder.h"

#include <utility>

namespace dotdrill {

DocumentRecorder::DocumentRecorder(std::int32_t page_width, std::int32_t page_height)
    : page_width_(page_width), page_height_(page_height) {}

void DocumentRecorder::BeginDoc() { documents_.emplace_back(); }

// Nothing is stored for the end of a document; PlayDocument issues EndDoc itself once the list is
// played.
void DocumentRecorder::EndDoc() {}

void DocumentRecorder::StretchDraw(const Rect& r, Picture picture) { Add(Draw{r, picture}); }
void DocumentRecorder::SetPenWidth(std::int32_t width) { Add(Pen{width}); }
void DocumentRecorder::MoveTo(std::int32_t x, std::int32_t y) { Add(Move{x, y}); }
void DocumentRecorder::LineTo(std::int32_t x, std::int32_t y) { Add(Line{x, y}); }
void DocumentRecorder::SetFontHeight(std::int32_t height) { Add(Font{height}); }
void DocumentRecorder::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  // The text is copied, since the caller's view need not outlive the call while the recording
  // does.
  Add(Text{x, y, std::string(utf8)});
}

void DocumentRecorder::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Add(Color{red, green, blue});
}

void DocumentRecorder::PlayDocument(int index, Printer& target) const {
  // One overload for each alternative of Operation: std::visit does not compile if a new
  // alternative has none here.
  struct Player {
    Printer& t;
    void operator()(const Draw& d) const { t.StretchDraw(d.rect, d.picture); }
    void operator()(const Pen& p) const { t.SetPenWidth(p.width); }
    void operator()(const Move& m) const { t.MoveTo(m.x, m.y); }
    void operator()(const Line& l) const { t.LineTo(l.x, l.y); }
    void operator()(const Font& f) const { t.SetFontHeight(f.height); }
    void operator()(const Text& x) const { t.TextOut(x.x, x.y, x.utf8); }
    void operator()(const Color& c) const { t.SetColor(c.red, c.green, c.blue); }
  };
  target.BeginDoc();
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and is
  // refused too.
  for (const Operation& op : documents_.at(static_cast<std::size_t>(index))) std::visit(Player{target}, op);
  target.EndDoc();
}

void DocumentRecorder::PlayAll(Printer& target) const {
  // The error is looked at between documents, so one that has been started is played to its end.
  for (int i = 0; i < Documents() && !target.Error(); ++i) PlayDocument(i, target);
}

}  // namespace dotdrill
