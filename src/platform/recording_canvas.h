// A canvas that records every call as one line of text (the trace, see docs/trace.md) and
// draws nothing itself. It can stand in front of another canvas and forward every call to it,
// so a real run can be traced; the page size then comes from that canvas. The trace is kept in
// memory, or written to a stream line by line as the run goes. Single-threaded.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/run_trace.h"

namespace dotdrill {

class RecordingCanvas final : public Canvas, public RunTrace {
 public:
  // A stand-alone recorder with a fixed printable area.
  RecordingCanvas(std::int32_t page_width, std::int32_t page_height);
  // A recorder in front of `inner`, which must outlive it.
  explicit RecordingCanvas(Canvas& inner);
  // In front of another recorder. Without this overload the implicit copy constructor would be
  // the better match for a RecordingCanvas argument and would copy it instead of forwarding.
  explicit RecordingCanvas(RecordingCanvas& inner) : RecordingCanvas(static_cast<Canvas&>(inner)) {}
  // A recorder stands for one device and one trace; it is not copied.
  RecordingCanvas(const RecordingCanvas&) = delete;
  RecordingCanvas& operator=(const RecordingCanvas&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  std::int32_t PageWidth() override;
  std::int32_t PageHeight() override;
  void StretchDraw(const Rect& r, Picture picture) override;
  void SetPenWidth(std::int32_t width) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetFontHeight(std::int32_t height) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) override;
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
  std::optional<DeviceError> Error() const override;

  void RunStarted(std::int32_t page_width, std::int32_t page_height) override;
  void StoreRecord(std::int32_t index, const RecordFields& fields) override;
  void StoreCount(std::int32_t count) override;
  void Shuffled() override;
  void ProblemTaken(std::int32_t index, const RecordFields& fields) override;

  // From now on each line goes to `out`, ended by '\n', instead of being kept; `out` must
  // outlive the recorder's use. A run of many sheets then needs no memory for its trace.
  void StreamTo(std::ostream& out) { stream_ = &out; }

  // The trace kept so far, one entry per line, without line ends.
  const std::vector<std::string>& Lines() const { return lines_; }
  // The whole trace as text, each line ended by '\n'.
  std::string Text() const;
  // How many documents have been begun.
  int Documents() const { return documents_; }

 private:
  void Add(std::string line);

  Canvas* inner_ = nullptr;
  std::int32_t page_width_ = 0;
  std::int32_t page_height_ = 0;
  int documents_ = 0;
  std::vector<std::string> lines_;
  std::ostream* stream_ = nullptr;
};

}  // namespace dotdrill
