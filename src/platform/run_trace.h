// Events of a print run that are not drawing: the run's start and the store as the geometry
// sees it, the reshuffle when the cursor wraps, and each problem taken for a cell. The
// recording canvas writes them into the trace; other backends ignore them.
#pragma once

#include <array>
#include <cstdint>

namespace dotdrill {

using RecordFields = std::array<std::int32_t, 9>;

class RunTrace {
 public:
  virtual ~RunTrace() = default;
  virtual void RunStarted(std::int32_t page_width, std::int32_t page_height) = 0;
  virtual void StoreRecord(std::int32_t index, const RecordFields& fields) = 0;
  virtual void StoreCount(std::int32_t count) = 0;
  virtual void Shuffled() = 0;
  virtual void ProblemTaken(std::int32_t index, const RecordFields& fields) = 0;
};

}  // namespace dotdrill
