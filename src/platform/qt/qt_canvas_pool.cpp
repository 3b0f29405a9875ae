#include "platform/qt/qt_canvas_pool.h"

#include <QThread>
#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace dotdrill::qt {
namespace {

// What the caller and the pool's thread both see of one run of the work.
struct Handover {
  enum class Stage { Queued, Running, Ended, Abandoned };
  std::mutex mutex;
  std::condition_variable changed;
  Stage stage = Stage::Queued;
  std::exception_ptr thrown;
};

// Whether a thread of the default stack size can be started now. The pool starts its threads
// with that same size, and the C library keeps the stack of a thread that has just ended for
// the next one of its size, so a pool thread started right after this one succeeds. The pool
// itself cannot be asked: a thread it fails to start leaves it counting an active thread for
// good, and the application then waits for that thread when it ends.
bool ThreadCanStart() {
  try {
    std::thread([] {}).join();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

bool RunOnPoolThread(const std::function<void()>& work, std::chrono::milliseconds start_bound) {
  QThreadPool* pool = QThreadPool::globalInstance();
  // Without a pool (the application is ending) Qt does its pieces inline anyway.
  if (pool == nullptr || pool->contains(QThread::currentThread())) {
    work();
    return true;
  }
  if (!ThreadCanStart()) return false;
  auto handover = std::make_shared<Handover>();
  QRunnable* runnable = QRunnable::create([handover, &work] {
    {
      std::lock_guard lock(handover->mutex);
      // The caller gave up waiting and has returned: `work` is gone with it.
      if (handover->stage == Handover::Stage::Abandoned) return;
      handover->stage = Handover::Stage::Running;
    }
    handover->changed.notify_all();
    try {
      work();
    } catch (...) {
      handover->thrown = std::current_exception();
    }
    {
      std::lock_guard lock(handover->mutex);
      handover->stage = Handover::Stage::Ended;
    }
    handover->changed.notify_all();
  });
  pool->start(runnable);
  std::unique_lock lock(handover->mutex);
  if (!handover->changed.wait_for(lock, start_bound,
                                  [&] { return handover->stage != Handover::Stage::Queued; })) {
    handover->stage = Handover::Stage::Abandoned;
    // Still in the pool's queue: taken back, so that the pool has nothing left to wait for.
    if (pool->tryTake(runnable)) delete runnable;
    return false;
  }
  // Started: the work is this program's own painting of one page, which ends.
  handover->changed.wait(lock, [&] { return handover->stage == Handover::Stage::Ended; });
  if (handover->thrown) std::rethrow_exception(handover->thrown);
  return true;
}

}  // namespace dotdrill::qt
