// A test device that takes every call and draws nothing, and reports `error` as its failure
// once its `fail_at`-th document (from 1) has been begun: a refused job, or a printer out of
// paper.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/null_canvas.h"

namespace dotdrill::testing {

class FailingCanvas final : public NullCanvas {
 public:
  FailingCanvas(std::int32_t width, std::int32_t height, DeviceError error, int fail_at = 1)
      : NullCanvas(width, height), error_(std::move(error)), fail_at_(fail_at) {}

  void BeginDoc() override { ++begun; }
  std::optional<DeviceError> Error() const override {
    return begun >= fail_at_ ? std::optional<DeviceError>(error_) : std::nullopt;
  }

  int begun = 0;

 private:
  DeviceError error_;
  int fail_at_;
};

}  // namespace dotdrill::testing
