// Painting on a thread of Qt's global thread pool. Qt splits large image conversions, scalings
// and fills into pieces for that pool and waits for them without a bound; when the process is
// short of address space the pool's threads cannot start and the wait never ends. Code that
// already runs on one of the pool's threads gets those pieces done inline, so the canvas paints
// its page images there.
#pragma once

#include <chrono>
#include <functional>

namespace dotdrill::qt {

// Runs `work` on a thread of the global pool (inline when called from one) and returns once it
// has ended, rethrowing what it threw. Returns false without running it when no thread could be
// had: none can be started, or none began the work within `start_bound`.
bool RunOnPoolThread(const std::function<void()>& work, std::chrono::milliseconds start_bound);

}  // namespace dotdrill::qt
