#include "platform/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace dotdrill {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside `path` that no file has: ".NAME.PURPOSE-PID-N", hidden, so that a half-finished
// run does not look like output.
std::string FreeNameBeside(const std::string& path, std::string_view purpose) {
  static_assert(sizeof(pid_t) <= sizeof(long));
  for (int n = 0;; ++n) {
    std::string candidate = DirectoryOf(path) + "/." + NameOf(path) + "." + std::string(purpose) + "-" +
                            std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(n);
    // Any failure but "exists" ends the search: the caller's own call then reports it.
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

}  // namespace

StagedFiles::~StagedFiles() {
  if (!committed_) Abandon();
}

StagedFiles::Staged StagedFiles::Stage(const std::string& final_path) {
  for (;;) {
    std::string temporary = FreeNameBeside(final_path, "dotdrill");
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // taken in the meantime
      return {{}, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    }
    close(fd);
    entries_.push_back({temporary, final_path});
    return {std::move(temporary), std::nullopt};
  }
}

std::optional<DeviceError> StagedFiles::MakeDirectory(const std::string& directory) {
  std::vector<std::string> missing;
  for (std::string d = directory; !d.empty() && d != "/" && d != "."; d = DirectoryOf(d)) {
    struct stat st;
    if (stat(d.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotCreate, directory, ENOTDIR);
      break;
    }
    missing.push_back(d);
    if (d.find('/') == std::string::npos) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) return ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
    created_directories_.push_back(*it);
  }
  return std::nullopt;
}

void StagedFiles::Unstage(const std::string& final_path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->final_path == final_path) {
      unlink(it->temporary.c_str());
      entries_.erase(it);
      return;
    }
  }
}

void StagedFiles::RemoveOnCommit(const std::string& path) { removals_.push_back(path); }

std::vector<std::string> StagedFiles::FinalPaths() const {
  std::vector<std::string> paths;
  for (const Entry& e : entries_) paths.push_back(e.final_path);
  return paths;
}

std::optional<DeviceError> StagedFiles::Commit() {
  // First every file that will be replaced or removed gets a second name (a hard link, or the
  // file itself moved aside where links are not possible), so that a failure half-way can put
  // it back. Then the staged files take their final names, the removals go, and the second
  // names are dropped.
  struct Backup {
    std::string original, backup;
  };
  std::vector<Backup> backups;
  std::vector<std::string> placed;  // final paths that now hold this run's file
  auto roll_back = [&] {
    for (const std::string& path : placed) unlink(path.c_str());
    for (const Backup& b : backups) {
      // A hard link beside a file that is still in place: rename() would do nothing with two
      // names of one file, so the second name is dropped instead.
      struct stat original, backup;
      if (lstat(b.original.c_str(), &original) == 0 && lstat(b.backup.c_str(), &backup) == 0 &&
          original.st_dev == backup.st_dev && original.st_ino == backup.st_ino)
        unlink(b.backup.c_str());
      else
        rename(b.backup.c_str(), b.original.c_str());
    }
  };
  auto back_up = [&](const std::string& path) -> std::optional<DeviceError> {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    // A directory is never replaced by a file, nor moved aside.
    if (S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotWrite, path, EISDIR);
    const std::string backup = FreeNameBeside(path, "earlier");
    if (link(path.c_str(), backup.c_str()) != 0 && rename(path.c_str(), backup.c_str()) != 0)
      return ErrorFromErrno(DeviceFault::CannotWrite, path, errno);
    backups.push_back({path, backup});
    return std::nullopt;
  };
  for (const Entry& e : entries_) {
    if (auto error = back_up(e.final_path)) {
      roll_back();
      return error;
    }
  }
  for (const std::string& path : removals_) {
    if (auto error = back_up(path)) {
      roll_back();
      return error;
    }
  }
  for (const Entry& e : entries_) {
    if (rename(e.temporary.c_str(), e.final_path.c_str()) != 0) {
      const int reason = errno;
      roll_back();
      return ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, reason);
    }
    placed.push_back(e.final_path);
  }
  for (const std::string& path : removals_) unlink(path.c_str());
  for (const Backup& b : backups) unlink(b.backup.c_str());
  committed_ = true;
  return std::nullopt;
}

void StagedFiles::Abandon() {
  for (const Entry& e : entries_) unlink(e.temporary.c_str());
  for (auto it = created_directories_.rbegin(); it != created_directories_.rend(); ++it) rmdir(it->c_str());
  entries_.clear();
  created_directories_.clear();
}

}  // namespace dotdrill
