#include "app/print_service_query.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "app/click_progress.h"
#include "wording/window_messages.h"

namespace dotdrill {
namespace {

// A local service answers at once: for this long the window waits without the busy cursor and
// takes no clicks, as if the question were an ordinary call.
constexpr int kQuickAnswerMilliseconds = 50;

}  // namespace

PrintServiceAnswer AskPrintService(QWidget* window, const PrintServiceCheck& check, std::chrono::milliseconds wait,
                                   const std::string& queue) {
  // The worker shares nothing with the window: it holds its own copies of the check and the
  // name, and its answer reaches the window only through the future.
  QFuture<std::optional<DeviceError>> answer = QtConcurrent::run([check, queue] { return check(queue); });
  QFutureWatcher<std::optional<DeviceError>> watcher;
  {
    QEventLoop quick;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &quick, &QEventLoop::quit);
    QTimer::singleShot(kQuickAnswerMilliseconds, &quick, &QEventLoop::quit);
    watcher.setFuture(answer);
    if (!answer.isFinished()) quick.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!answer.isFinished()) {
    BusyCursor busy;
    ClickProgress progress(window, QString::fromStdString(AskingServiceText()));
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress.Dialog(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    if (!answer.isFinished()) loop.exec();
    if (progress.Cancelled() && !answer.isFinished()) return PrintServiceAnswer{true, std::nullopt};
  }
  if (!answer.isFinished()) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    return PrintServiceAnswer{false, DeviceError{DeviceFault::ServiceNotRunning, queue,
                                                 "no answer from the print service within " +
                                                     std::to_string(seconds) + " s"}};
  }
  return PrintServiceAnswer{false, answer.result()};
}

}  // namespace dotdrill
