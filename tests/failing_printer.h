// A test device that takes every call and draws nothing, and reports `error` as its failure
// once a document has been begun: a refused job, or a printer out of paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/printer.h"

namespace dotdrill::testing {

class FailingPrinter final : public Printer {
 public:
  FailingPrinter(std::int32_t width, std::int32_t height, DeviceError error)
      : width_(width), height_(height), error_(std::move(error)) {}

  void BeginDoc() override { ++begun; }
  void EndDoc() override {}
  std::int32_t PageWidth() override { return width_; }
  std::int32_t PageHeight() override { return height_; }
  void StretchDraw(const Rect&, Picture) override {}
  void SetPenWidth(std::int32_t) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void SetFontHeight(std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
  std::optional<DeviceError> Error() const override {
    return begun > 0 ? std::optional<DeviceError>(error_) : std::nullopt;
  }

  int begun = 0;

 private:
  std::int32_t width_;
  std::int32_t height_;
  DeviceError error_;
};

}  // namespace dotdrill::testing
