/*
 * Turns each drawing call and run event into one line of text: a keyword, then its values split by
 * single spaces. Add either keeps the line or writes it to the stream. Drawing calls then go on to
 * the inner canvas, if there is one, after their line is added, so the trace holds a call even
 * when the inner canvas throws. Questions about page size and errors leave no line.
 */
#include "platform/recording_canvas.h"

#include <ostream>
#include <string>

namespace dotdrill {
namespace {

std::string Join(std::string head, std::initializer_list<std::int32_t> values) {
  for (std::int32_t v : values) {
    head += ' ';
    head += std::to_string(v);
  }
  return head;
}

// The index comes first, then the nine fields in array order, so such a line has eleven words with
// its keyword.
std::string WithFields(std::string head, std::int32_t index, const RecordFields& fields) {
  head += ' ';
  head += std::to_string(index);
  for (std::int32_t v : fields) {
    head += ' ';
    head += std::to_string(v);
  }
  return head;
}

}  // namespace

void RecordingCanvas::Add(std::string line) {
  // Lines kept before StreamTo was called stay in lines_ and are not copied to the stream.
  if (stream_) {
    *stream_ << line << '\n';
  } else {
    lines_.push_back(std::move(line));
  }
}

RecordingCanvas::RecordingCanvas(std::int32_t page_width, std::int32_t page_height)
    : page_width_(page_width), page_height_(page_height) {}

RecordingCanvas::RecordingCanvas(Canvas& inner) : inner_(&inner) {}

void RecordingCanvas::BeginDoc() {
  ++documents_;
  Add("begin");
  if (inner_) inner_->BeginDoc();
}

void RecordingCanvas::EndDoc() {
  Add("end");
  if (inner_) inner_->EndDoc();
}

// With an inner canvas the own page size stays 0 and is not consulted.
std::int32_t RecordingCanvas::PageWidth() { return inner_ ? inner_->PageWidth() : page_width_; }
std::int32_t RecordingCanvas::PageHeight() { return inner_ ? inner_->PageHeight() : page_height_; }

void RecordingCanvas::StretchDraw(const Rect& r, Picture picture) {
  Add(Join("draw " + std::string(PictureName(picture)), {r.left, r.top, r.right, r.bottom}));
  if (inner_) inner_->StretchDraw(r, picture);
}

void RecordingCanvas::SetPenWidth(std::int32_t width) {
  Add(Join("pen", {width}));
  if (inner_) inner_->SetPenWidth(width);
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  Add(Join("moveto", {x, y}));
  if (inner_) inner_->MoveTo(x, y);
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
  Add(Join("lineto", {x, y}));
  if (inner_) inner_->LineTo(x, y);
}

void RecordingCanvas::SetFontHeight(std::int32_t height) {
  Add(Join("font", {height}));
  if (inner_) inner_->SetFontHeight(height);
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  // The text goes last because it may hold spaces: "a b" at 10, 20 gives "text 10 20 a b".
  Add(Join("text", {x, y}) + " " + std::string(utf8));
  if (inner_) inner_->TextOut(x, y, utf8);
}

void RecordingCanvas::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // The bytes widen to 32-bit integers, so 255 is written as "255" and not as a character.
  Add(Join("color", {red, green, blue}));
  if (inner_) inner_->SetColor(red, green, blue);
}

std::optional<DeviceError> RecordingCanvas::Error() const {
  return inner_ ? inner_->Error() : std::nullopt;
}

// Run events stay in this recorder: an inner recorder gets the drawing calls but none of these.
void RecordingCanvas::RunStarted(std::int32_t page_width, std::int32_t page_height) {
  Add(Join("run", {page_width, page_height}));
}

void RecordingCanvas::StoreRecord(std::int32_t index, const RecordFields& fields) {
  Add(WithFields("record", index, fields));
}

void RecordingCanvas::StoreCount(std::int32_t count) { Add(Join("count", {count})); }

void RecordingCanvas::Shuffled() { Add("shuffle"); }

void RecordingCanvas::ProblemTaken(std::int32_t index, const RecordFields& fields) {
  Add(WithFields("problem", index, fields));
}

std::string RecordingCanvas::Text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace dotdrill
