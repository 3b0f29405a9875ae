// Taking and giving up the commit turn of a folder: an open-file-description lock on the turn
// file, tried again after short pauses until the wait runs out (the blocking form of the lock
// has no time limit).
#include "platform/staged_turn.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace dotdrill::staging {
namespace {

constexpr const char* kTurn = ".dotdrill-turn";

// The turn file as this program makes it: the user's own empty regular file, for no one else.
bool OwnTurnFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size == 0 && (st.st_mode & 07777) == 0600;
}

// A pause of 2 to 17 ms, different for each waiter, so that they do not all try at once.
void Pause() {
  std::uint32_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) bits = 7;
  const struct timespec pause{0, static_cast<long>(2 + bits % 16) * 1000000L};
  nanosleep(&pause, nullptr);
}

TurnRefusal NotOurs(const std::string& path) {
  return {0, path + "/" + kTurn +
                 " is not the commit turn of a dotdrill run of this user; remove it if no run of yours "
                 "is writing into the folder"};
}

}  // namespace

CommitTurn::CommitTurn(CommitTurn&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), fd_(std::exchange(other.fd_, -1)) {}

CommitTurn& CommitTurn::operator=(CommitTurn&& other) noexcept {
  std::swap(folder_, other.folder_);
  std::swap(fd_, other.fd_);
  return *this;
}

CommitTurn::~CommitTurn() { GiveUp(); }

void CommitTurn::GiveUp() {
  if (fd_ < 0) return;
  // Removed while still held, so that a waiter that opened it finds, once it has the lock, that
  // the name has gone and tries again with a new file; one that is no longer the file locked,
  // or no longer empty, is not this program's and stays.
  struct stat held, named;
  if (fstat(fd_, &held) == 0 && fstatat(folder_, kTurn, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino && OwnTurnFile(named))
    unlinkat(folder_, kTurn, 0);
  close(fd_);
  fd_ = -1;
}

void CommitTurn::ClearLeft(int folder) {
  struct stat st;
  if (fstatat(folder, kTurn, &st, AT_SYMLINK_NOFOLLOW) != 0 || !OwnTurnFile(st)) return;
  CommitTurn turn;
  Take(folder, ".", std::chrono::milliseconds(0), turn);  // given up, and so removed, at once
}

std::optional<TurnRefusal> CommitTurn::Take(int folder, const std::string& path, std::chrono::milliseconds wait,
                                            CommitTurn& turn) {
  turn.GiveUp();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = openat(folder, kTurn, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0) {
      const int reason = errno;
      // Something of that name that this user may not open, or not a file: not a turn of ours.
      if (fstatat(folder, kTurn, &st, AT_SYMLINK_NOFOLLOW) == 0 && !OwnTurnFile(st)) return NotOurs(path);
      return TurnRefusal{reason, {}};
    }
    if (fstat(fd, &st) != 0 || !OwnTurnFile(st)) {
      close(fd);
      return NotOurs(path);
    }
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
      struct stat named;
      if (fstatat(folder, kTurn, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
          named.st_ino == st.st_ino) {
        turn.folder_ = folder;
        turn.fd_ = fd;
        return std::nullopt;
      }
      close(fd);  // the holder before removed it meanwhile: the turn is now a new file's
      continue;
    }
    const int reason = errno;
    close(fd);
    // A file system without such locks: the commit goes on without a turn, as it did before.
    if (reason == EINVAL || reason == ENOLCK || reason == EOPNOTSUPP) return std::nullopt;
    if (reason != EAGAIN && reason != EACCES) return TurnRefusal{reason, {}};
    if (std::chrono::steady_clock::now() >= deadline)
      return TurnRefusal{0, "another process of this user has held the commit turn of the folder for " +
                                std::to_string(wait.count() / 1000) + " s; try again when that run has finished"};
    Pause();
  }
}

}  // namespace dotdrill::staging
