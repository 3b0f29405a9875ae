// The window's question to the print service: asked on a worker of Qt's thread pool, the window
// kept live meanwhile, with a progress dialog that can be cancelled when the answer is slow, and
// given up on at a bound. A question given up on finishes on its own and its answer is dropped.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/device_error.h"

class QWidget;

namespace dotdrill {

// Asks the print service about `queue` (an empty name: whether the service answers); runs on a
// worker thread and must not touch the window.
using PrintServiceCheck = std::function<std::optional<DeviceError>(const std::string& queue)>;

struct PrintServiceAnswer {
  bool cancelled = false;            // the user stopped waiting; `fault` then says nothing
  std::optional<DeviceError> fault;  // nothing when the service agrees
};

// Asks `check` about `queue` on a worker while `window` stays live, waiting at most `wait`: a
// service that has not answered by then is taken for one that does not run (ServiceNotRunning).
PrintServiceAnswer AskPrintService(QWidget* window, const PrintServiceCheck& check, std::chrono::milliseconds wait,
                                   const std::string& queue);

}  // namespace dotdrill
