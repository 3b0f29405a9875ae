// Where a written value (an operand, an answer, a remainder, a problem's circled number) begins
// and ends among the pictures a sheet draws, so that a check can tell two values side by side
// from one. Marks draw nothing and leave the trace as it is.
#pragma once

namespace dotdrill {

// Told by the sheet layouts around the pictures of each value. A value begun inside another
// belongs to the outer one.
class ValueMarks {
 public:
  virtual ~ValueMarks() = default;
  // The pictures drawn from now until the matching EndValue are one value.
  virtual void BeginValue() = 0;
  virtual void EndValue() = 0;
};

}  // namespace dotdrill
