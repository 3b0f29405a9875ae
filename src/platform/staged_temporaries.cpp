#include "platform/staged_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/output_place.h"

namespace dotdrill::staging {
namespace {

std::string PidText() { return std::to_string(static_cast<long>(getpid())); }

// A temporary name left by a run: ".NAME.dotdrill-PID-N" (its new file, or a directory it made)
// or ".NAME.earlier-PID-N" (a file it was replacing or removing). Empty `original` when `name`
// is none of them.
struct StaleName {
  std::string original;
  bool earlier = false;
  long pid = 0;
};

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

StaleName ParseStale(std::string_view name) {
  StaleName stale;
  if (name.size() < 2 || name[0] != '.') return stale;
  const std::size_t last = name.rfind('-');
  if (last == std::string_view::npos || !AllDigits(name.substr(last + 1))) return stale;
  const std::size_t before = name.rfind('-', last - 1);
  if (before == std::string_view::npos || !AllDigits(name.substr(before + 1, last - before - 1))) return stale;
  const std::string_view head = name.substr(1, before - 1);
  for (std::string_view purpose : {std::string_view(".dotdrill"), std::string_view(".earlier")}) {
    if (head.size() > purpose.size() && head.substr(head.size() - purpose.size()) == purpose) {
      stale.original = std::string(head.substr(0, head.size() - purpose.size()));
      stale.earlier = purpose == ".earlier";
      stale.pid = std::stol(std::string(name.substr(before + 1, last - before - 1)));
    }
  }
  return stale;
}

// Removes the directory `name` in `parent` with everything in it, not following links.
void RemoveTree(int parent, const char* name, int depth = 0) {
  if (depth > 32) return;
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (DIR* dir = fdopendir(fd)) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode))
        RemoveTree(fd, e->d_name, depth + 1);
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

std::string FreeNameBeside(const std::string& path, std::string_view purpose, int first) {
  for (int n = first;; ++n) {
    std::string candidate =
        DirectoryOf(path) + "/." + NameOf(path) + "." + std::string(purpose) + "-" + PidText() + "-" + std::to_string(n);
    // Any failure but "exists" ends the search: the caller's own call then reports it.
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

void ClearStale(int fd) {
  const int listing = dup(fd);
  if (listing < 0) return;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return;
  }
  std::vector<std::pair<std::string, StaleName>> found;
  while (const dirent* e = readdir(dir)) {
    StaleName stale = ParseStale(e->d_name);
    if (!stale.original.empty()) found.emplace_back(e->d_name, std::move(stale));
  }
  closedir(dir);
  for (const auto& [name, stale] : found) {
    const bool alive = stale.pid != getpid() && (kill(static_cast<pid_t>(stale.pid), 0) == 0 || errno == EPERM);
    if (alive) continue;
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (stale.earlier) {
      // A file the killed run had moved aside: back to its name when that is free, else the
      // run had put its own file there and the second name goes.
      struct stat original;
      if (fstatat(fd, stale.original.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        renameat(fd, name.c_str(), fd, stale.original.c_str());
      else
        unlinkat(fd, name.c_str(), 0);
    } else if (S_ISDIR(st.st_mode)) {
      RemoveTree(fd, name.c_str());
    } else {
      unlinkat(fd, name.c_str(), 0);
    }
  }
}

}  // namespace dotdrill::staging
