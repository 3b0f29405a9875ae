// The staging of a run's files: what each output path becomes (a temporary beside it, a device
// written in place, or a refusal), the directories a run makes under hidden names, the earlier
// files the commit removes, and what an abandoned run leaves: nothing.
#include "platform/staged_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/folder_exchange.h"
#include "platform/interrupt_cleanup.h"
#include "platform/kept_attributes.h"
#include "platform/staged_state.h"
#include "platform/staged_temporaries.h"

namespace dotdrill {

using staging::AbsoluteClean;
using staging::DirectoryOf;
using staging::TemporaryBeside;
using staging::NameOf;
using staging::Resolve;
using staging::Resolved;

namespace {

// Whether `reason` says the folder refused a new entry (rather than the file or the disk).
bool FolderRefusal(int reason) { return reason == EACCES || reason == EPERM || reason == EROFS; }

// The error of a folder that refuses a new entry: it names the folder, which is what refuses,
// not the file the run would have put there.
DeviceError FolderError(const std::string& folder, int reason) {
  return ErrorFromErrno(DeviceFault::CannotCreate, AbsoluteClean(folder), reason);
}

// The error of a failed new entry `path` of `folder`, for the output `target`.
DeviceError CreateError(const std::string& folder, const std::string& target, int reason) {
  return FolderRefusal(reason) ? FolderError(folder, reason) : ErrorFromErrno(DeviceFault::CannotCreate, target, reason);
}

// Whether this user may make entries in `folder`; the folder's error when not.
std::optional<DeviceError> CheckFolderWritable(const std::string& folder) {
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  if (!FolderRefusal(errno)) return std::nullopt;  // left to the call that makes the entry
  return FolderError(folder, errno);
}

// A directory to make at `d` where a link to nothing is: the directory is not made behind the
// link (mkdir would not follow it either); the error names `directory`, as the caller gave it.
std::optional<DeviceError> DanglingLinkError(const std::string& d, const std::string& directory) {
  struct stat st;
  if (lstat(d.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  return DeviceError{DeviceFault::CannotCreate, directory,
                     d == directory ? "it is a link to nothing" : "it leads through " + d + ", a link to nothing"};
}

// How often a path is looked at again when the file it named goes before it is checked.
constexpr int kLooksAtAPlace = 64;

// What `final_path` names, as Resolve() finds it, and for a regular file there whether this user
// may write it: `denied` holds the reason when not, 0 otherwise. Another run's commit can take
// the file out between the look and the check (an earlier page it moves into its hidden folder,
// a file it renames aside); the path is then looked at again, for what it holds now.
Resolved ResolveForWriting(const std::string& final_path, int& denied) {
  for (int look = 1;; ++look) {
    Resolved r = Resolve(final_path);
    denied = 0;
    if (r.kind != Resolved::Kind::Regular || faccessat(AT_FDCWD, r.path.c_str(), W_OK, AT_EACCESS) == 0) return r;
    denied = errno;
    if (denied != ENOENT || look == kLooksAtAPlace) return r;
  }
}

}  // namespace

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
  journals.clear();
}

StagedFiles::StagedFiles() : state_(std::make_unique<State>()) {}

StagedFiles::~StagedFiles() {
  if (!state_->committed) state_->Abandon();
}

StagedFiles::Staged StagedFiles::Stage(const std::string& final_path) {
  State& s = *state_;
  using Kind = Resolved::Kind;
  // A file is made and then registered for removal: a signal in between would leave it behind
  // (and keep its directory from being removed), so one that arrives now is acted on when the
  // file is registered.
  const interrupt::Deferral hold;

  // Inside a directory this run made, or a folder exchanged as a whole: that directory is hidden
  // until the commit, so the file is written under its final name `name` there.
  auto stage_inside = [&](const std::string& temporary, const std::string& name) -> Staged {
    const std::string path = temporary + "/" + name;
    struct stat directory;
    if (stat(temporary.c_str(), &directory) != 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    if (auto error = s.Collides(directory.st_dev, directory.st_ino, name, final_path)) return {-1, error};
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
    State::Entry entry{final_path, path, path, false, true, directory.st_dev, directory.st_ino, name,
                       interrupt::Removal(path, false), {}};
    s.entries.push_back(std::move(entry));
    return {fd, std::nullopt};
  };
  const std::string parent = AbsoluteClean(DirectoryOf(final_path));
  for (const State::NewDirectory& d : s.new_directories)
    if (const std::string temporary = d.Temporary(parent); !temporary.empty())
      return stage_inside(temporary, NameOf(final_path));

  int denied = 0;
  const Resolved r = ResolveForWriting(final_path, denied);
  switch (r.kind) {
    case Kind::Failed: return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, r.error)};
    case Kind::Unusable: return {-1, DeviceError{DeviceFault::UnusableTarget, final_path, r.unusable}};
    case Kind::Forbidden: return {-1, DeviceError{DeviceFault::CannotWrite, final_path, r.unusable}};
    case Kind::InPlace: {
      if (auto error = s.Collides(r.st.st_dev, r.st.st_ino, {}, final_path)) return {-1, error};
      const int fd = r.descriptor >= 0 ? fcntl(r.descriptor, F_DUPFD_CLOEXEC, 3)
                                       : open(final_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return {-1, ErrorFromErrno(DeviceFault::CannotCreate, final_path, errno)};
      s.entries.push_back({final_path, {}, final_path, true, false, r.st.st_dev, r.st.st_ino, {}, {}, {}});
      return {fd, std::nullopt};
    }
    case Kind::Regular:
      // Never replaced behind the back of its permissions: the user must be allowed to write it.
      if (denied) return {-1, ErrorFromErrno(DeviceFault::CannotWrite, final_path, denied)};
      break;
    case Kind::Missing: break;
  }

  dev_t device = 0;
  ino_t inode = 0;
  if (auto error = s.directories.Visit(DirectoryOf(r.path), final_path, device, inode)) return {-1, error};
  const std::string name = NameOf(r.path);
  // The folder exchanged as a whole, by another name of it.
  for (const State::NewDirectory& d : s.new_directories)
    if (d.replaceable && d.device == device && d.inode == inode) return stage_inside(d.temporary_top, name);
  if (auto error = s.Collides(device, inode, name, final_path)) return {-1, error};
  const bool replacing = r.kind == Kind::Regular;
  // Where the file system allows it, the file has no name until the commit: a run killed before
  // then leaves nothing. It needs a descriptor of the staging's own until then; where none is
  // left (a long run of pages under a low limit), the file is written under a name.
  if (const int fd = open(DirectoryOf(r.path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, replacing ? 0600 : 0666);
      fd >= 0) {
    if (const int held = fcntl(fd, F_DUPFD_CLOEXEC, 3); held >= 0) {
      if (replacing) staging::KeepAttributes(r.path, r.st, fd);
      s.entries.push_back({final_path, {}, r.path, false, false, device, inode, name, {}, staging::HeldDescriptor(held)});
      return {fd, std::nullopt};
    }
    close(fd);
  }
  for (;;) {
    std::string temporary = TemporaryBeside(r.path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // taken in the meantime
      return {-1, CreateError(DirectoryOf(r.path), final_path, errno)};
    }
    // The replacement is the same file to its owner.
    if (replacing) staging::KeepAttributes(r.path, r.st, fd);
    interrupt::Removal removal(temporary, false);
    s.entries.push_back({final_path, temporary, r.path, false, false, device, inode, name, std::move(removal), {}});
    return {fd, std::nullopt};
  }
}

std::optional<DeviceError> StagedFiles::Reserve(const std::string& final_path) {
  using Kind = Resolved::Kind;
  int denied = 0;
  const Resolved r = ResolveForWriting(final_path, denied);
  switch (r.kind) {
    case Kind::Failed: return ErrorFromErrno(DeviceFault::CannotCreate, final_path, r.error);
    case Kind::Unusable: return DeviceError{DeviceFault::UnusableTarget, final_path, r.unusable};
    case Kind::Forbidden: return DeviceError{DeviceFault::CannotWrite, final_path, r.unusable};
    case Kind::InPlace: return std::nullopt;
    case Kind::Regular:
      if (denied) return ErrorFromErrno(DeviceFault::CannotWrite, final_path, denied);
      break;
    case Kind::Missing: break;
  }
  dev_t device = 0;
  ino_t inode = 0;
  if (auto error = state_->directories.Visit(DirectoryOf(r.path), final_path, device, inode)) return error;
  return CheckFolderWritable(DirectoryOf(r.path));
}

std::optional<DeviceError> StagedFiles::ReserveDirectory(const std::string& directory) {
  for (std::string d = directory.empty() ? std::string(".") : directory;; d = DirectoryOf(d)) {
    struct stat st;
    if (stat(d.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ErrorFromErrno(DeviceFault::CannotCreate, directory, ENOTDIR);
      dev_t device = 0;
      ino_t inode = 0;
      if (auto error = state_->directories.Visit(d, directory, device, inode)) return error;
      return CheckFolderWritable(d);
    }
    if (errno != ENOENT) return ErrorFromErrno(DeviceFault::CannotCreate, directory, errno);
    if (auto error = DanglingLinkError(d, directory)) return error;
    if (d == "/" || d == ".") return std::nullopt;
  }
}

std::optional<DeviceError> StagedFiles::MakeDirectory(const std::string& directory,
                                                      const std::function<bool(std::string_view name)>& replaceable) {
  State& s = *state_;
  // Directories are made and then registered for removal, as files are in Stage().
  const interrupt::Deferral hold;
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
    if (auto error = DanglingLinkError(d, directory)) return error;
    // "." or ".." after a missing directory: only their spelling can say what is meant.
    if ((NameOf(d) == "." || NameOf(d) == "..") && path != AbsoluteClean(path))
      return MakeDirectory(AbsoluteClean(path), replaceable);
    missing.push_back(d);
    if (d.find('/') == std::string::npos) break;
  }
  dev_t device = 0;
  ino_t inode = 0;
  if (missing.empty()) {
    if (auto error = s.directories.Visit(path, directory, device, inode)) return error;
    if (!replaceable) return std::nullopt;
    // Where the folder cannot be exchanged as a whole, its pages go in one by one through a
    // journal; where its file system cannot exchange names either, simply one by one.
    auto through_journal = [&]() -> std::optional<DeviceError> {
      for (const State::JournalFolder& j : s.journals)
        if (j.device == device && j.inode == inode) return std::nullopt;
      if (staging::ExchangesNamesIn(path)) s.journals.push_back({path, device, inode, replaceable, {}, {}});
      return std::nullopt;
    };
    // A file of this run already staged in it (a trace beside the pages) stays with the folder,
    // which then is not exchanged.
    for (const State::Entry& e : s.entries)
      if (!e.in_place && e.device == device && e.inode == inode) return through_journal();
    // The hidden folder goes beside it: what killed runs left there is cleared first.
    dev_t parent_device = 0;
    ino_t parent_inode = 0;
    if (auto error = s.directories.Visit(DirectoryOf(path), directory, parent_device, parent_inode)) return error;
    std::optional<std::string> folder = staging::MakeExchangeFolder(path, replaceable);
    if (!folder) return through_journal();
    State::NewDirectory exchanged;
    exchanged.top = path;
    exchanged.clean_top = AbsoluteClean(path);
    exchanged.temporary_top = *folder;
    exchanged.made.push_back(*folder);
    exchanged.removals.emplace_back(*folder, true);
    exchanged.replaceable = replaceable;
    exchanged.device = device;
    exchanged.inode = inode;
    s.new_directories.push_back(std::move(exchanged));
    return std::nullopt;
  }

  const std::string top = missing.back();
  if (auto error = s.directories.Visit(DirectoryOf(top), directory, device, inode)) return error;
  State::NewDirectory made;
  made.top = top;
  made.clean_top = AbsoluteClean(top);
  for (;;) {
    made.temporary_top = TemporaryBeside(top);
    if (mkdir(made.temporary_top.c_str(), 0777) == 0) break;
    if (errno != EEXIST) return CreateError(DirectoryOf(top), directory, errno);
  }
  made.made.push_back(made.temporary_top);
  made.removals.emplace_back(made.temporary_top, true);
  if (missing.size() == 1) made.pages = replaceable;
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
  State::JournalFolder* journal = nullptr;
  for (State::JournalFolder& j : s.journals)
    if (j.device == here.st_dev && j.inode == here.st_ino) journal = &j;
  if (journal) journal->earlier = [earlier, replaceable = journal->replaceable](std::string_view name) {
      return earlier(name) && replaceable(name);
    };
  std::optional<DeviceError> error;
  // A page another run's commit moved away between the listing and the fstatat below is no
  // failure of the listing.
  const int listing = staging::ForEachEntry(dir, [&](const std::string& name) {
    if (!earlier(name)) return true;
    bool written = false;
    for (const State::Entry& entry : s.entries)
      written = written || (entry.device == here.st_dev && entry.inode == here.st_ino && entry.name == name);
    if (written) return true;
    const std::string path = directory + "/" + name;
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      error = ErrorFromErrno(DeviceFault::CannotRemove, path, EISDIR);
      return false;
    }
    if (journal && journal->replaceable(name))
      journal->drops.push_back(name);
    else
      s.removals.push_back(path);
    return true;
  });
  if (!error && listing != 0) error = ErrorFromErrno(DeviceFault::CannotRemove, directory, listing);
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
