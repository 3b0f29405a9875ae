#include "platform/staged_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/interrupt_cleanup.h"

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

// `path` made absolute and clean ("." and ".." and repeated slashes taken out by their spelling,
// without looking at the disk).
std::string AbsoluteClean(const std::string& path) {
  std::string whole = path;
  if (whole.empty() || whole[0] != '/') {
    char cwd[PATH_MAX];
    whole = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + whole;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += "/" + part;
  return clean.empty() ? "/" : clean;
}

// Follows symbolic links at the end of `path` for as long as they lead somewhere, even to a file
// that does not exist yet: the path where the file is (or will be).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

// What a path given as an output names.
struct Resolved {
  enum class Kind { Missing, Regular, InPlace, Unusable, Failed } kind = Kind::Missing;
  std::string path;  // the file to create or replace (links followed); the path itself in place
  struct stat st {};
  int error = 0;            // Failed: the errno of stat()
  std::string unusable;     // Unusable: what it is
};

Resolved Resolve(const std::string& path) {
  Resolved r;
  r.path = path;
  if (NameOf(path).empty()) {
    r.kind = Resolved::Kind::Unusable;
    r.unusable = std::strerror(EISDIR);
    return r;
  }
  if (stat(path.c_str(), &r.st) != 0) {
    if (errno != ENOENT) {
      r.kind = Resolved::Kind::Failed;
      r.error = errno;
      return r;
    }
    r.kind = Resolved::Kind::Missing;  // or a link to a file yet to be made
    r.path = FollowLinks(path);
    return r;
  }
  if (S_ISREG(r.st.st_mode)) {
    r.kind = Resolved::Kind::Regular;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      // /dev/stdout and the like lead through /proc; realpath() reads those links right.
      char real[PATH_MAX];
      r.path = realpath(path.c_str(), real) ? std::string(real) : FollowLinks(path);
    }
    return r;
  }
  if (S_ISCHR(r.st.st_mode) || S_ISFIFO(r.st.st_mode)) {
    r.kind = Resolved::Kind::InPlace;
    return r;
  }
  r.kind = Resolved::Kind::Unusable;
  r.unusable = S_ISDIR(r.st.st_mode)    ? std::string(std::strerror(EISDIR))
               : S_ISSOCK(r.st.st_mode) ? std::string("it is a socket, not a file")
               : S_ISBLK(r.st.st_mode)  ? std::string("it is a block device, not a file")
                                        : std::string("it is not a file");
  return r;
}

std::string PidText() { return std::to_string(static_cast<long>(getpid())); }

// A name beside `path` that no file has: ".NAME.PURPOSE-PID-N", hidden, so that a half-finished
// run does not look like output, and recognisable as this program's (see ClearStale).
std::string FreeNameBeside(const std::string& path, std::string_view purpose, int first = 0) {
  for (int n = first;; ++n) {
    std::string candidate =
        DirectoryOf(path) + "/." + NameOf(path) + "." + std::string(purpose) + "-" + PidText() + "-" + std::to_string(n);
    // Any failure but "exists" ends the search: the caller's own call then reports it.
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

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

// Clears what killed runs left in the directory open as `fd`, which this run has locked: no
// other run is writing there now. A name whose process is still alive (not under this lock,
// then) is left alone.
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

// Renames `from` to `to` unless `to` exists.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

}  // namespace

bool OutputPlace::SameDirectory(const OutputPlace& other) const {
  if (exists && other.exists) return device == other.device && inode == other.inode;
  return !exists && !other.exists && directory == other.directory;
}

OutputPlace PlaceOf(const std::string& path) {
  const Resolved r = Resolve(path);
  OutputPlace place;
  if (r.kind == Resolved::Kind::InPlace) {
    place.directory = AbsoluteClean(path);
    place.exists = true;
    place.device = r.st.st_dev;
    place.inode = r.st.st_ino;
    return place;
  }
  const std::string directory = DirectoryOf(r.path);
  place.directory = AbsoluteClean(directory);
  place.name = NameOf(r.path);
  struct stat st;
  if (stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.exists = true;
    place.device = st.st_dev;
    place.inode = st.st_ino;
  }
  return place;
}

OutputPlace DirectoryPlace(const std::string& directory) {
  OutputPlace place;
  place.directory = AbsoluteClean(directory);
  struct stat st;
  if (stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    place.exists = true;
    place.device = st.st_dev;
    place.inode = st.st_ino;
  }
  return place;
}

struct StagedFiles::State {
  struct Entry {
    std::string final_path;  // as the caller named it
    std::string temporary;   // the file written; empty when written in place
    std::string target;      // the path the commit renames it to (links followed)
    bool in_place = false;
    bool in_new_directory = false;  // under its final name inside a directory this run made
    dev_t device = 0;  // the place: the directory's identity and the name, or the device's own
    ino_t inode = 0;
    std::string name;
    interrupt::Removal removal;
  };
  struct NewDirectory {
    std::string top;            // the first missing directory, by its final path
    std::string clean_top;      // the same, absolute and clean
    std::string temporary_top;  // its hidden name until the commit
    std::vector<std::string> made;  // the directories made, parents first, by their temporary paths
    std::vector<interrupt::Removal> removals;

    // Where the directory `clean` (absolute and clean) is until the commit, when it is this one
    // or one inside it; empty otherwise.
    std::string Temporary(const std::string& clean) const {
      if (clean == clean_top) return temporary_top;
      if (clean.size() > clean_top.size() && clean.compare(0, clean_top.size(), clean_top) == 0 &&
          clean[clean_top.size()] == '/')
        return temporary_top + clean.substr(clean_top.size());
      return {};
    }
  };
  struct Lock {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::vector<Entry> entries;
  std::vector<NewDirectory> new_directories;
  std::vector<Lock> locks;
  std::vector<std::string> removals;
  bool committed = false;

  ~State() { ReleaseLocks(); }

  void ReleaseLocks() {
    for (const Lock& l : locks)
      if (l.fd >= 0) close(l.fd);
    locks.clear();
  }

  // Locks `directory` for this run (once), and clears what killed runs left there. The error
  // names `target`, the path the caller gave.
  std::optional<DeviceError> LockDirectory(const std::string& directory, const std::string& target, dev_t& device,
                                           ino_t& inode) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      // A directory that may be written but not read cannot be locked; it is used unlocked.
      struct stat st;
      if (errno == EACCES && stat(directory.c_str(), &st) == 0) {
        device = st.st_dev;
        inode = st.st_ino;
        return std::nullopt;
      }
      return ErrorFromErrno(DeviceFault::CannotCreate, target, errno);
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
      const int reason = errno;
      close(fd);
      return ErrorFromErrno(DeviceFault::CannotCreate, target, reason);
    }
    device = st.st_dev;
    inode = st.st_ino;
    for (const Lock& l : locks) {
      if (l.device == st.st_dev && l.inode == st.st_ino) {
        close(fd);
        return std::nullopt;
      }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      if (reason == EWOULDBLOCK) {
        close(fd);
        return DeviceError{DeviceFault::InUse, AbsoluteClean(directory), {}};
      }
      // A file system without locks: written unlocked, and without clearing (a run there now
      // could not be told from a killed one).
      close(fd);
      locks.push_back({-1, st.st_dev, st.st_ino});
      return std::nullopt;
    }
    locks.push_back({fd, st.st_dev, st.st_ino});
    ClearStale(fd);
    return std::nullopt;
  }

  std::optional<DeviceError> Collides(dev_t device, ino_t inode, const std::string& name,
                                      const std::string& final_path) const {
    for (const Entry& e : entries)
      if (e.device == device && e.inode == inode && e.name == name)
        return DeviceError{DeviceFault::UnusableTarget, final_path, "another output of this run is written there"};
    return std::nullopt;
  }

  void Abandon() {
    for (const Entry& e : entries)
      if (!e.in_place) unlink(e.temporary.c_str());
    entries.clear();
    for (NewDirectory& d : new_directories)
      for (auto it = d.made.rbegin(); it != d.made.rend(); ++it) rmdir(it->c_str());
    new_directories.clear();
    removals.clear();
    ReleaseLocks();
  }
};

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
  if (auto error = s.LockDirectory(DirectoryOf(r.path), final_path, device, inode)) return {-1, error};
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
  return state_->LockDirectory(DirectoryOf(r.path), final_path, device, inode);
}

std::optional<DeviceError> StagedFiles::ReserveDirectory(const std::string& directory) {
  for (std::string d = directory.empty() ? std::string(".") : directory;; d = DirectoryOf(d)) {
    struct stat st;
    if (stat(d.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotCreate, directory, ENOTDIR);
      dev_t device = 0;
      ino_t inode = 0;
      return state_->LockDirectory(d, directory, device, inode);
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
  if (missing.empty()) return s.LockDirectory(path, directory, device, inode);

  const std::string top = missing.back();
  if (auto error = s.LockDirectory(DirectoryOf(top), directory, device, inode)) return error;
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

std::optional<DeviceError> StagedFiles::Commit() {
  State& s = *state_;
  // An interrupting signal waits until the files are all in place or all back.
  const interrupt::Deferral hold;
  // First every file that will be replaced gets a second name (a hard link, or the file itself
  // moved aside where links are not possible), and every file to remove is moved aside, so
  // that a failure half-way can put them back. Then the new directories and the staged files
  // take their final names, and the second names are dropped.
  struct Backup {
    std::string original, backup;
  };
  std::vector<Backup> backups;
  std::vector<std::string> placed;  // final paths that now hold this run's file
  std::vector<const State::NewDirectory*> placed_directories;
  auto roll_back = [&] {
    for (const std::string& path : placed) unlink(path.c_str());
    for (auto it = placed_directories.rbegin(); it != placed_directories.rend(); ++it)
      rename((*it)->top.c_str(), (*it)->temporary_top.c_str());
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
      // A hard link beside a file that is still in place: rename() would do nothing with two
      // names of one file, so the second name is dropped instead.
      struct stat original, backup;
      if (lstat(it->original.c_str(), &original) == 0 && lstat(it->backup.c_str(), &backup) == 0 &&
          original.st_dev == backup.st_dev && original.st_ino == backup.st_ino)
        unlink(it->backup.c_str());
      else
        rename(it->backup.c_str(), it->original.c_str());
    }
  };
  auto fail = [&](DeviceError error) {
    roll_back();
    return error;
  };
  for (const State::Entry& e : s.entries) {
    if (e.in_place || e.in_new_directory) continue;
    struct stat st;
    if (lstat(e.target.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) return fail(ErrorFromErrno(DeviceFault::UnusableTarget, e.final_path, EISDIR));
    const std::string backup = FreeNameBeside(e.target, "earlier");
    if (link(e.target.c_str(), backup.c_str()) != 0 && rename(e.target.c_str(), backup.c_str()) != 0)
      return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, errno));
    backups.push_back({e.target, backup});
  }
  for (const std::string& path : s.removals) {
    const std::string backup = FreeNameBeside(path, "earlier");
    if (rename(path.c_str(), backup.c_str()) != 0) {
      if (errno == ENOENT) continue;  // gone already
      return fail(ErrorFromErrno(DeviceFault::CannotRemove, path, errno));
    }
    backups.push_back({path, backup});
  }
  for (const State::NewDirectory& d : s.new_directories) {
    if (RenameNoReplace(d.temporary_top, d.top) != 0)
      return fail(ErrorFromErrno(DeviceFault::CannotCreate, d.top, errno));
    placed_directories.push_back(&d);
  }
  for (const State::Entry& e : s.entries) {
    if (e.in_place || e.in_new_directory) continue;
    if (rename(e.temporary.c_str(), e.target.c_str()) != 0)
      return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, errno));
    placed.push_back(e.target);
  }
  for (const Backup& b : backups) unlink(b.backup.c_str());
  s.committed = true;
  s.entries.clear();  // forgets the temporary names, which are final names now
  s.new_directories.clear();
  s.removals.clear();
  s.ReleaseLocks();
  return std::nullopt;
}

}  // namespace dotdrill
