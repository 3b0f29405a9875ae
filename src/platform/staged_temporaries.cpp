#include "platform/staged_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/output_place.h"
#include "platform/staged_journal.h"
#include "platform/staged_turn.h"

namespace dotdrill::staging {
namespace {

constexpr const char* kPrefix = ".dotdrill-";
constexpr std::size_t kRandomDigits = 16;

// 64 bits from the system's random source, or from the clock where it has none: they only keep
// one run's temporary names apart from another's, they choose nothing a run prints.
std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
}

bool AllOf(const std::string& text, const char* allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

// Removes the directory `name` in `parent` with what in it belongs to this user, not following
// links; what belongs to anyone else stays, and so then does the directory.
void RemoveOwnTree(int parent, const char* name, int depth = 0) {
  if (depth > 32) return;
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (DIR* dir = fdopendir(fd)) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) continue;
      if (S_ISDIR(st.st_mode))
        RemoveOwnTree(fd, e->d_name, depth + 1);
      else
        unlinkat(fd, e->d_name, 0);
    }
    closedir(dir);  // closes fd
  } else {
    close(fd);
  }
  unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

std::string TemporaryName() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t bits = RandomBits();
  std::string random(kRandomDigits, '0');
  for (char& c : random) {
    c = kHex[bits & 15];
    bits >>= 4;
  }
  return kPrefix + std::to_string(static_cast<long>(getpid())) + "-" + random;
}

std::string TemporaryBeside(const std::string& path) {
  for (;;) {
    std::string candidate = DirectoryOf(path) + "/" + TemporaryName();
    // Any failure but "exists" ends the search: the caller's own call then reports it.
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

bool IsTemporaryName(const std::string& name, long& pid) {
  const std::size_t prefix = std::strlen(kPrefix);
  if (name.compare(0, prefix, kPrefix) != 0) return false;
  const std::size_t dash = name.find('-', prefix);
  if (dash == std::string::npos) return false;
  const std::string number = name.substr(prefix, dash - prefix), random = name.substr(dash + 1);
  if (number.size() > 9 || !AllOf(number, "0123456789") || random.size() != kRandomDigits ||
      !AllOf(random, "0123456789abcdef"))
    return false;
  pid = std::stol(number);
  return true;
}

bool LeftByGoneRun(int fd, const std::string& name, struct stat& st) {
  long pid = 0;
  // This process's own (another staging of this run), or a process that is still there.
  if (!IsTemporaryName(name, pid) || pid == getpid() || pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 ||
      errno == EPERM)
    return false;
  return fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == geteuid();
}

DIR* ListingOf(int fd) {
  const int listing = dup(fd);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!dir) {
    const int reason = errno;
    if (listing >= 0) close(listing);
    errno = reason;
    return nullptr;
  }
  rewinddir(dir);  // the duplicate shares its position with `fd`, which an earlier listing moved
  return dir;
}

int ForEachEntry(DIR* dir, const std::function<bool(const std::string& name)>& visit) {
  for (;;) {
    errno = 0;
    const dirent* e = readdir(dir);
    if (!e) return errno;
    if (!visit(e->d_name)) return 0;
  }
}

std::vector<std::string> TemporaryNamesIn(int fd) {
  std::vector<std::string> found;
  DIR* dir = ListingOf(fd);
  if (!dir) return found;
  while (const dirent* e = readdir(dir)) {
    long pid = 0;
    if (IsTemporaryName(e->d_name, pid)) found.emplace_back(e->d_name);
  }
  closedir(dir);
  return found;
}

void ClearStale(int fd) {
  for (const std::string& name : TemporaryNamesIn(fd)) {
    struct stat st;
    if (!LeftByGoneRun(fd, name, st)) continue;
    if (S_ISDIR(st.st_mode)) {
      if (!RecoverJournal(fd, name)) RemoveOwnTree(fd, name.c_str());
    } else if (S_ISREG(st.st_mode)) {
      unlinkat(fd, name.c_str(), 0);
    }
  }
  CommitTurn::ClearLeft(fd);
}

}  // namespace dotdrill::staging
