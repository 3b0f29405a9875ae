// What an interrupted run leaves behind: nothing. While a run stages its files, each temporary
// file and each directory it created is registered here; SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU or SIGPIPE (a pipe written in place whose reader went away)
// then removes every registered path (files first, then the directories, the deepest first) and
// ends the process by the signal's own default action, so the parent sees the signal as the
// cause.
//
// The handler can only reach its paths through state of the process, so the registry is the
// one process-wide object of the program. Everything the handler reads is allocated before it
// can run and published through lock-free atomics: it calls nothing but unlink(), rmdir(),
// sigaction() and raise(), all async-signal-safe. Registering and unregistering are done on
// one thread (the one that stages the files); the handler may interrupt them at any point.
#pragma once

#include <string>

namespace dotdrill::interrupt {

// Installs the handler for those signals, from the thread that registers
// the paths (a signal delivered to another thread is passed on to it); a signal the process was
// started ignoring (nohup) stays ignored. SIGXFSZ is ignored, so that a file size limit is a
// write error ("File too large") the run reports like a full disk. Without these handlers,
// registering is harmless and does nothing useful.
void InstallHandlers();

// A path to remove if the process is interrupted while the registration is held. Dropping or
// resetting it only forgets the path; it never removes anything itself.
class Removal {
 public:
  Removal() = default;
  Removal(const std::string& path, bool directory);
  Removal(Removal&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  Removal& operator=(Removal&& other) noexcept;
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;
  ~Removal() { Reset(); }

  void Reset();

 private:
  int slot_ = -1;
};

// While one is alive, an arriving signal waits: it is acted on (the registered paths removed,
// the process ended) when the last one ends. Used around the commit of a run, which should
// either put every file in place or none, not stop half-way.
class Deferral {
 public:
  Deferral();
  ~Deferral();
  Deferral(const Deferral&) = delete;
  Deferral& operator=(const Deferral&) = delete;
};

// Removes every registered path now, for a process about to end without unwinding (a fatal
// error of a library). Async-signal-safe.
void RemoveRegistered();

}  // namespace dotdrill::interrupt
