#include "platform/interrupt_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace dotdrill::interrupt {
namespace {

// The registry: slots in chunks allocated as needed and never freed, so that the handler can
// walk them at any time. A slot holds a path prefixed by 'f' (a file) or 'd' (a directory), or
// nothing. Slots are handed out in order and reused only once every slot is empty again (at the
// end of a run), so the directories of one run are in the order they were created.
constexpr int kSlotsPerChunk = 256;
constexpr int kChunks = 1024;  // room for 262144 paths; a run of 999 sheets stages about 2000

struct Chunk {
  std::atomic<char*> paths[kSlotsPerChunk] = {};
};

static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<Chunk*>::is_always_lock_free);

// Every signal whose default action ends the process and that a user, a shell or a job runner
// sends to stop a run (SIGQUIT from the terminal, SIGALRM from `timeout -s`, SIGUSR1 and SIGUSR2
// sent by hand, SIGXCPU at a CPU time limit). SIGPIPE as well: a reader of an output written in
// place (a pipe) that goes away ends the process as before, without leaving its other files
// behind.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

// The process-wide state the handler needs (see the header).
std::atomic<Chunk*> chunks[kChunks] = {};
int next_slot = 0;        // the next slot to hand out; only the registering thread uses it
int live_slots = 0;       // registered and not yet reset; only the registering thread uses it
std::atomic<int> in_handler{0};  // while set, reset paths are not freed: the handler may read them
std::atomic<int> deferrals{0};
std::atomic<int> pending_signal{0};
// The thread that installed the handlers: the one that registers paths and writes the files.
pthread_t main_thread;

std::atomic<char*>* SlotAt(int slot) {
  Chunk* chunk = chunks[slot / kSlotsPerChunk].load();
  return chunk ? &chunk->paths[slot % kSlotsPerChunk] : nullptr;
}

}  // namespace

// The files, then the directories from the last created back.
void RemoveRegistered() {
  for (int c = 0; c < kChunks; ++c) {
    Chunk* chunk = chunks[c].load();
    if (!chunk) break;
    for (auto& slot : chunk->paths) {
      const char* entry = slot.load();
      if (entry && entry[0] == 'f') unlink(entry + 1);
    }
  }
  for (int c = kChunks - 1; c >= 0; --c) {
    Chunk* chunk = chunks[c].load();
    if (!chunk) continue;
    for (int s = kSlotsPerChunk - 1; s >= 0; --s) {
      const char* entry = chunk->paths[s].load();
      if (entry && entry[0] == 'd') rmdir(entry + 1);
    }
  }
}

namespace {

// Removes the registered paths and ends the process by the signal's default action.
void EndBySignal(int sig) {
  RemoveRegistered();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(sig, &default_action, nullptr);
  // Inside the handler the signal is blocked until it returns, and then ends the process; from
  // a Deferral's end it ends the process at once.
  raise(sig);
}

void OnSignal(int sig) {
  // A signal for the process may be delivered to any of its threads (Qt starts some of its own).
  // Handled there, the paths would be removed while the main thread goes on and stages the next
  // file, which would be left behind; the main thread handles it instead, between two of its
  // own steps.
  if (!pthread_equal(pthread_self(), main_thread)) {
    pthread_kill(main_thread, sig);
    return;
  }
  in_handler.store(1);
  if (deferrals.load() > 0) {
    pending_signal.store(sig);
    in_handler.store(0);
    return;
  }
  EndBySignal(sig);
}

}  // namespace

void InstallHandlers() {
  main_thread = pthread_self();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kSignals) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

Removal::Removal(const std::string& path, bool directory) {
  if (next_slot >= kChunks * kSlotsPerChunk) return;  // full: the path is not looked after
  const int slot = next_slot;
  if (!chunks[slot / kSlotsPerChunk].load()) chunks[slot / kSlotsPerChunk].store(new Chunk);
  char* entry = new char[path.size() + 2];
  entry[0] = directory ? 'd' : 'f';
  std::memcpy(entry + 1, path.c_str(), path.size() + 1);
  SlotAt(slot)->store(entry);  // published complete
  ++next_slot;
  ++live_slots;
  slot_ = slot;
}

Removal& Removal::operator=(Removal&& other) noexcept {
  if (this != &other) {
    Reset();
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void Removal::Reset() {
  if (slot_ < 0) return;
  char* entry = SlotAt(slot_)->exchange(nullptr);
  // A handler running on another thread may have read the path before the exchange; it then
  // set in_handler first, and the path is left allocated (the process is ending anyway).
  if (in_handler.load() == 0) delete[] entry;
  slot_ = -1;
  if (--live_slots == 0) next_slot = 0;
}

Deferral::Deferral() { deferrals.fetch_add(1); }

Deferral::~Deferral() {
  if (deferrals.fetch_sub(1) != 1) return;
  if (const int sig = pending_signal.exchange(0)) EndBySignal(sig);
}

}  // namespace dotdrill::interrupt
