// The staging of a run's files: what each output path becomes (a temporary beside it, a device
// written in place, or a refusal), the directories a run makes under hidden names, the earlier
// files the commit removes, and what an abandoned run leaves: nothing.
#include "platform/staged_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt_cleanup.h"
#include "platform/staged_state.h"
#include "platform/staged_temporaries.h"

namespace dotdrill {

using staging::AbsoluteClean;
using staging::DirectoryOf;
using staging::FreeNameBeside;
using staging::NameOf;
using staging::Resolve;
using staging::Resolved;

std::optional<DeviceError> StagedFiles::State::Collides(dev_t device, ino_t inode, const std::string& name,
                                                        const std::string& final_path) const {
  for (const Entry& e : entries)
    if (e.device == device && e.inode == inode && e.name == name)
      return DeviceError{DeviceFault::UnusableTarget, final_path, "another output of this run is written there"};
  return std::nullopt;
}

void StagedFiles::State::Abandon() {
  for (const Entry& e : entries)
    if (!e.in_place) unlink(e.temporary.c_str());
  entries.clear();
  for (NewDirectory& d : new_directories)
    for (auto it = d.made.rbegin(); it != d.made.rend(); ++it) rmdir(it->c_str());
  new_directories.clear();
  removals.clear();
  locks.Release();
}

StagedFiles::StagedFiles() : state_(std::make_unique<State>()) {}

StagedFiles::~StagedFiles() {
  if (!state_->committed) state_->Abandon();
}

StagedFiles::Staged StagedFiles::Stage(const std::string& final_path) {
  State& s = *state_;
  using Kind = Resolved::Kind;

  // Inside a directory this run made: that directory is hidden until the commit, so the file
  // is written under its final name there.
  const std::string parent = AbsoluteClean(DirectoryOf(final_path));
  for (const State::NewDirectory& d : s.new_directories) {
    const std::string temporary = d.Temporary(parent);
    if (temporary.empty()) continue;
    const std::string name = NameOf(final_path);
    const std::string path = temporary + "/" + name;
    struct stat directory;
    if (stat(temporary.c_str(), &directory) != 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    if (auto error = s.Collides(directory.st_dev, directory.st_ino, name, final_path)) return {-1, error};
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    State::Entry entry{final_path, path, path, false, true, directory.st_dev, directory.st_ino, name,
                       interrupt::Removal(path, false)};
    s.entries.push_back(std::move(entry));
    return {fd, std::nullopt};
  }

  const Resolved r = Resolve(final_path);
  switch (r.kind) {
    case Kind::Failed: return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, r.error)};
    case Kind::Unusable: return {-1, DeviceError{DeviceFault::UnusableTarget, final_path, r.unusable}};
    case Kind::InPlace: {
      if (auto error = s.Collides(r.st.st_dev, r.st.st_ino, {}, final_path)) return {-1, error};
      const int fd = open(final_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
      s.entries.push_back({final_path, {}, final_path, true, false, r.st.st_dev, r.st.st_ino, {}, {}});
      return {fd, std::nullopt};
    }
    case Kind::Regular:
      // Never replaced behind the back of its permissions: the user must be allowed to write it.
      if (faccessat(AT_FDCWD, r.path.c_str(), W_OK, AT_EACCESS) != 0)
        return {-1, ErrorFromErrno(DeviceFault::CannotWrite, final_path, errno)};
      break;
    case Kind::Missing: break;
  }

  dev_t device = 0;
  ino_t inode = 0;
  if (auto error = s.locks.Lock(DirectoryOf(r.path), final_path, device, inode)) return {-1, error};
  const std::string name = NameOf(r.path);
  if (auto error = s.Collides(device, inode, name, final_path)) return {-1, error};
  for (int first = 0;;) {
    std::string temporary = FreeNameBeside(r.path, "dotdrill", first);
    const bool replacing = r.kind == Kind::Regular;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) {  // taken in the meantime
        ++first;
        continue;
      }
      return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    }
    if (replacing) {
      // The replacement is the same file to its owner: same owner and group where the process
      // may give them (root may), and the same mode, set last (a change of owner clears set-id
      // bits).
      if (fchown(fd, r.st.st_uid, r.st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), r.st.st_gid) != 0) {
      }
      fchmod(fd, r.st.st_mode & 07777);
    }
    interrupt::Removal removal(temporary, false);
    s.entries.push_back({final_path, temporary, r.path, false, false, device, inode, name, std::move(removal)});
    return {fd, std::nullopt};
  }
}

std::optional<DeviceError> StagedFiles::Reserve(const std::string& final_path) {
  using Kind = Resolved::Kind;
  const Resolved r = Resolve(final_path);
  switch (r.kind) {
    case Kind::Failed: return ErrorFromErrno(DeviceFault::CannotCreate, final_path, r.error);
    case Kind::Unusable: return DeviceError{DeviceFault::UnusableTarget, final_path, r.unusable};
    case Kind::InPlace: return std::nullopt;
    case Kind::Regular:
      if (faccessat(AT_FDCWD, r.path.c_str(), W_OK, AT_EACCESS) != 0)
        return ErrorFromErrno(DeviceFault::CannotWrite, final_path, errno);
      break;
    case Kind::Missing: break;
  }
  dev_t device = 0;
  ino_t inode = 0;
  return state_->locks.Lock(DirectoryOf(r.path), final_path, device, inode);
}

std::optional<DeviceError> StagedFiles::ReserveDirectory(const std::string& directory) {
  for (std::string d = directory.empty() ? std::string(".") : directory;; d = DirectoryOf(d)) {
    struct stat st;
    if (stat(d.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotCreate, directory, ENOTDIR);
      dev_t device = 0;
      ino_t inode = 0;
      return state_->locks.Lock(d, directory, device, inode);
    }
    if (errno != ENOENT) return ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
    if (d == "/" || d == ".") return std::nullopt;
  }
}

std::optional<DeviceError> StagedFiles::MakeDirectory(const std::string& directory) {
  State& s = *state_;
  // Without repeated and trailing slashes, which name the same directories.
  std::string path;
  for (const char c : directory)
    if (c != '/' || path.empty() || path.back() != '/') path += c;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::vector<std::string> missing;  // the requested directory first, up to the first missing one
  for (std::string d = path; !d.empty() && d != "/" && d != "."; d = DirectoryOf(d)) {
    struct stat st;
    if (stat(d.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotCreate, directory, ENOTDIR);
      break;
    }
    if (errno != ENOENT) return ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
    // "." or ".." after a missing directory: only their spelling can say what is meant.
    if ((NameOf(d) == "." || NameOf(d) == "..") && path != AbsoluteClean(path))
      return MakeDirectory(AbsoluteClean(path));
    missing.push_back(d);
    if (d.find('/') == std::string::npos) break;
  }
  dev_t device = 0;
  ino_t inode = 0;
  if (missing.empty()) return s.locks.Lock(path, directory, device, inode);

  const std::string top = missing.back();
  if (auto error = s.locks.Lock(DirectoryOf(top), directory, device, inode)) return error;
  State::NewDirectory made;
  made.top = top;
  made.clean_top = AbsoluteClean(top);
  for (int first = 0;; ++first) {
    made.temporary_top = FreeNameBeside(top, "dotdrill", first);
    if (mkdir(made.temporary_top.c_str(), 0777) == 0) break;
    if (errno != EEXIST) return ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
  }
  made.made.push_back(made.temporary_top);
  made.removals.emplace_back(made.temporary_top, true);
  for (auto it = missing.rbegin() + 1; it != missing.rend(); ++it) {
    const std::string inner = made.temporary_top + it->substr(top.size());
    if (mkdir(inner.c_str(), 0777) != 0) {
      const int reason = errno;
      struct stat st;
      if (reason == EEXIST && stat(inner.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;  // "a/." and the like
      for (auto m = made.made.rbegin(); m != made.made.rend(); ++m) rmdir(m->c_str());
      return ErrorFromErrno(DeviceFault::CannotCreate, directory, reason);
    }
    made.made.push_back(inner);
    made.removals.emplace_back(inner, true);
  }
  s.new_directories.push_back(std::move(made));
  return std::nullopt;
}

std::optional<DeviceError> StagedFiles::ClearOnCommit(const std::string& directory,
                                                      const std::function<bool(std::string_view name)>& earlier) {
  State& s = *state_;
  const std::string clean = AbsoluteClean(directory);
  for (const State::NewDirectory& d : s.new_directories)
    if (!d.Temporary(clean).empty()) return std::nullopt;  // made by this run: nothing earlier in it
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(DeviceFault::CannotRemove, directory, errno);
  struct stat here;
  DIR* dir = nullptr;
  if (fstat(fd, &here) != 0 || !(dir = fdopendir(fd))) {
    const int reason = errno;
    close(fd);
    return ErrorFromErrno(DeviceFault::CannotRemove, directory, reason);
  }
  std::optional<DeviceError> error;
  errno = 0;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (!earlier(name)) continue;
    bool written = false;
    for (const State::Entry& entry : s.entries)
      written = written || (entry.device == here.st_dev && entry.inode == here.st_ino && entry.name == name);
    if (written) continue;
    const std::string path = directory + "/" + name;
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      error = ErrorFromErrno(DeviceFault::CannotRemove, path, EISDIR);
      break;
    }
    s.removals.push_back(path);
  }
  if (!error && errno != 0) error = ErrorFromErrno(DeviceFault::CannotRemove, directory, errno);
  closedir(dir);
  return error;
}

void StagedFiles::Unstage(const std::string& final_path) {
  State& s = *state_;
  for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
    if (it->final_path == final_path) {
      if (!it->in_place) unlink(it->temporary.c_str());
      s.entries.erase(it);
      return;
    }
  }
}

std::vector<std::string> StagedFiles::FinalPaths() const {
  std::vector<std::string> paths;
  for (const State::Entry& e : state_->entries) paths.push_back(e.final_path);
  return paths;
}

}  // namespace dotdrill
