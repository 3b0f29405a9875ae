/*
 * Asks the print service a question off the window's thread and turns the three ways it can end,
 * cancelled, unanswered or answered, into one PrintServiceAnswer.
 */
#include "app/print_service_query.h"

#include "wording/window_messages.h"

namespace dotdrill {

DeviceError NoAnswerWithin(std::chrono::milliseconds wait, const std::string& queue) {
  // The cast cuts off fractions: a wait of 2500 ms is reported as 2 s.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
  return DeviceError{DeviceFault::ServiceNotRunning, queue,
                     "no answer from the print service within " + std::to_string(seconds) + " s"};
}

PrintServiceAnswer AskPrintService(QWidget* window, const PrintServiceCheck& check, std::chrono::milliseconds wait,
                                   const std::string& queue) {
  // The worker holds its own copies of the check and the name.
  const OffThreadAnswer<std::optional<DeviceError>> answer = AwaitOffThread<std::optional<DeviceError>>(
      window, QString::fromStdString(AskingServiceText()), wait, [check, queue] { return check(queue); });
  if (answer.cancelled) return PrintServiceAnswer{true, std::nullopt};
  if (!answer.value) return PrintServiceAnswer{false, NoAnswerWithin(wait, queue)};
  // The value is an optional within an optional: the outer one, tested above, says that an answer
  // came, the inner one whether it was a fault.
  return PrintServiceAnswer{false, *answer.value};
}

}  // namespace dotdrill
