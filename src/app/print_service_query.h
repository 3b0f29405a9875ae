// The window's questions to the print service: each asked on a worker of Qt's thread pool, the
// window kept live meanwhile, with a progress dialog that can be cancelled when the answer is
// slow, and given up on at a bound. A question given up on finishes on its own and its answer is
// dropped; it shares nothing with the window but the future that would carry its answer.
#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/click_progress.h"
#include "platform/device_error.h"

class QWidget;

namespace dotdrill {

// What came of a question asked off the window's thread.
template <typename T>
struct OffThreadAnswer {
  bool cancelled = false;  // the user stopped waiting
  std::optional<T> value;  // unset when cancelled or not answered within the bound
};

// A local service answers at once: for this long the window waits without the busy cursor and
// takes no clicks, as if the question were an ordinary call.
inline constexpr int kQuickAnswerMilliseconds = 50;

// Runs `work` on a worker while `window` stays live, waiting at most `wait` for its answer; past
// the quick answer, shows the busy cursor and, after half a second, `label` with キャンセル.
template <typename T>
OffThreadAnswer<T> AwaitOffThread(QWidget* window, const QString& label, std::chrono::milliseconds wait,
                                  std::function<T()> work) {
  QFuture<T> answer = QtConcurrent::run(std::move(work));
  QFutureWatcher<T> watcher;
  {
    QEventLoop quick;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &quick, &QEventLoop::quit);
    QTimer::singleShot(kQuickAnswerMilliseconds, &quick, &QEventLoop::quit);
    watcher.setFuture(answer);
    if (!answer.isFinished()) quick.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!answer.isFinished()) {
    BusyCursor busy;
    ClickProgress progress(window, label);
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress.Dialog(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    if (!answer.isFinished()) loop.exec();
    if (progress.Cancelled() && !answer.isFinished()) return OffThreadAnswer<T>{true, std::nullopt};
  }
  if (!answer.isFinished()) return {};
  return OffThreadAnswer<T>{false, answer.result()};
}

// Asks the print service about `queue` (an empty name: whether the service answers); runs on a
// worker thread and must not touch the window.
using PrintServiceCheck = std::function<std::optional<DeviceError>(const std::string& queue)>;

struct PrintServiceAnswer {
  bool cancelled = false;            // the user stopped waiting; `fault` then says nothing
  std::optional<DeviceError> fault;  // nothing when the service agrees
};

// The fault of a print service that gave no answer within `wait`.
DeviceError NoAnswerWithin(std::chrono::milliseconds wait, const std::string& queue);

// Asks `check` about `queue` on a worker while `window` stays live, waiting at most `wait`: a
// service that has not answered by then is taken for one that does not run (ServiceNotRunning).
PrintServiceAnswer AskPrintService(QWidget* window, const PrintServiceCheck& check, std::chrono::milliseconds wait,
                                   const std::string& queue);

}  // namespace dotdrill
