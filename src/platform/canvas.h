// The drawing operations a worksheet needs, free of any toolkit. All lengths are
// device pixels; origin at the top-left of the printable area, x right, y down.
// Backends: RecordingCanvas (the trace) and the Qt backend (PDF, PNG, real printers).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/device_error.h"
#include "platform/picture.h"

namespace dotdrill {

// A rectangle given by its edges; right and bottom are exclusive. It may be empty or inverted.
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Starts a document with its one page; EndDoc finishes it and hands it on. Documents are
  // strictly sequential.
  virtual void BeginDoc() = 0;
  virtual void EndDoc() = 0;

  // The printable area, in device pixels.
  virtual std::int32_t PageWidth() = 0;
  virtual std::int32_t PageHeight() = 0;

  // Scales the whole picture into the rectangle, ignoring its own aspect; opaque.
  virtual void StretchDraw(const Rect& r, Picture picture) = 0;

  // Pen.Width: the width of the lines drawn afterwards.
  virtual void SetPenWidth(std::int32_t width) = 0;
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;

  // Font.Height, and text with its top-left corner at (x, y), in the default face and colour.
  virtual void SetFontHeight(std::int32_t height) = 0;
  virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) = 0;

  // The colour of everything drawn afterwards (pictures, lines and text), as 0..255 red, green
  // and blue; every document starts in black. A picture is tinted: its dark strokes take the
  // colour and its white ground stays white. A backend that only measures may ignore it.
  virtual void SetColor(std::uint8_t /*red*/, std::uint8_t /*green*/, std::uint8_t /*blue*/) {}

  // The first failure of the device (file unwritable, job refused, ...), or nothing. After a
  // failure the backend ignores further drawing; callers check once after the run.
  virtual std::optional<DeviceError> Error() const { return std::nullopt; }
};

}  // namespace dotdrill
