// A canvas that is a run's output: besides drawing, it finishes the output and says what it
// made (the files, or the print service's jobs). Every output backend is one.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace dotdrill {

class OutputCanvas : public Canvas {
 public:
  // Ends the output: ends an open document and completes the files or jobs. True when
  // everything was written (no Error()); later calls return the same.
  virtual bool Finish() = 0;
  // Documents begun so far.
  virtual int Documents() const = 0;
  // The final paths of the files written so far.
  virtual std::vector<std::string> Files() const = 0;
  // The ids of the print jobs the print service accepted so far, in order.
  virtual std::vector<int> JobIds() const { return {}; }
};

}  // namespace dotdrill
