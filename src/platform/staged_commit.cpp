// The commit of a run's staged files, all or nothing: every file to replace or remove gets a
// second name first, then the new directories and files take their final names; a failure on
// the way puts every earlier file back and removes what the run had put in place.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/folder_exchange.h"
#include "platform/interrupt_cleanup.h"
#include "platform/staged_journal.h"
#include "platform/staged_state.h"
#include "platform/staged_temporaries.h"

namespace dotdrill {
namespace {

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

// Flushes what was written to `path` (a file or a directory) to the disk.
int SyncPath(const std::string& path, bool directory) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return errno;
  const int result = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  // A file system or device that cannot sync (EINVAL) keeps what it has as it always does.
  return result == EINVAL ? 0 : result;
}

// Gives the file open as `fd`, made without a name, the name `path`; errno on failure.
int LinkUnnamed(int fd, const std::string& path) {
  // By the descriptor itself where the process may (root may), otherwise through /proc.
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<DeviceError> StagedFiles::Commit() {
  State& s = *state_;
  // An interrupting signal waits until the files are all in place or all back.
  const interrupt::Deferral hold;
  // First every file that will be replaced gets a second name (a hard link), and every file to
  // remove is moved aside, so that a failure half-way can put them back. Then the new
  // directories and the staged files take their final names, and the second names are dropped.
  struct Backup {
    std::string original, backup;
  };
  std::vector<Backup> backups;
  std::vector<std::string> placed;         // final paths that now hold this run's file
  std::vector<std::string> no_second_name;  // final paths whose earlier file has no second name
  std::vector<const State::NewDirectory*> placed_directories;
  // New folders of pages that another run made first in the meantime, exchanged with it.
  std::vector<const State::NewDirectory*> made_meanwhile;
  auto exchanged_late = [&](const State::NewDirectory* d) {
    for (const State::NewDirectory* m : made_meanwhile)
      if (m == d) return true;
    return false;
  };
  auto roll_back = [&] {
    for (const std::string& path : placed) {
      bool restored = false;
      for (const Backup& b : backups) restored = restored || b.original == path;
      bool kept = false;
      for (const std::string& p : no_second_name) kept = kept || p == path;
      // With a second name, the earlier file takes its name back below, in one step; without
      // one it is gone, and the new file stays rather than leave nothing there.
      if (!restored && !kept) unlink(path.c_str());
    }
    for (auto it = placed_directories.rbegin(); it != placed_directories.rend(); ++it) {
      if ((*it)->replaceable || exchanged_late(*it))
        staging::ExchangeNames((*it)->top, (*it)->temporary_top);
      else
        rename((*it)->top.c_str(), (*it)->temporary_top.c_str());
    }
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
  // Every new file's data is on the disk before it takes the place of an earlier one: a power
  // cut after the commit then finds the new file whole, never an empty one. Nothing has moved
  // yet, so a failure here needs no roll-back.
  for (State::Entry& e : s.entries) {
    if (e.in_place) continue;
    const int reason = e.unnamed.fd >= 0 ? (fsync(e.unnamed.fd) == 0 || errno == EINVAL ? 0 : errno)
                                         : SyncPath(e.temporary, false);
    if (reason) return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, reason));
  }
  // A file without a name gets its temporary one beside the target now; from here on it is
  // like any other. A failure removes the names given so far with the rest of the run.
  for (State::Entry& e : s.entries) {
    if (e.unnamed.fd < 0) continue;
    const std::string temporary = staging::TemporaryBeside(e.target);
    if (const int reason = LinkUnnamed(e.unnamed.fd, temporary))
      return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, reason));
    e.temporary = temporary;
    e.removal = interrupt::Removal(temporary, false);
  }
  for (const State::NewDirectory& d : s.new_directories)
    for (auto it = d.made.rbegin(); it != d.made.rend(); ++it)
      if (const int reason = SyncPath(*it, true)) return fail(ErrorFromErrno(DeviceFault::CannotWrite, d.top, reason));
  for (const State::Entry& e : s.entries) {
    if (e.in_place || e.in_new_directory) continue;
    struct stat st;
    if (lstat(e.target.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) return fail(ErrorFromErrno(DeviceFault::UnusableTarget, e.final_path, EISDIR));
    if (s.JournalOf(e)) continue;  // the journal keeps the earlier page until it is replaced
    // The earlier file is never moved from its name: a run killed from here on leaves it in
    // place, and its second name is a temporary the next run may remove. Where the file system
    // has no hard links, the earlier file has no second name and cannot come back after a
    // failure further on.
    const std::string backup = staging::TemporaryBeside(e.target);
    if (link(e.target.c_str(), backup.c_str()) == 0)
      backups.push_back({e.target, backup});
    else
      no_second_name.push_back(e.target);
  }
  for (const std::string& path : s.removals) {
    const std::string backup = staging::TemporaryBeside(path);
    if (rename(path.c_str(), backup.c_str()) != 0) {
      if (errno == ENOENT) continue;  // gone already
      return fail(ErrorFromErrno(DeviceFault::CannotRemove, path, errno));
    }
    backups.push_back({path, backup});
  }
  for (const State::NewDirectory& d : s.new_directories) {
    if (d.replaceable) {
      // The earlier folder's pages all go at once: it takes the hidden name in the same step.
      if (const int reason = staging::ExchangeNames(d.temporary_top, d.top))
        return fail(ErrorFromErrno(DeviceFault::CannotWrite, d.top, reason));
    } else if (RenameNoReplace(d.temporary_top, d.top) != 0) {
      // Another run into the same new folder of pages put its folder there first: when it holds
      // nothing but pages, this run's set takes its place whole, as into an existing folder.
      const int reason = errno;
      struct stat st;
      if ((reason != EEXIST && reason != ENOTEMPTY) || !d.pages || !staging::ExchangeableFolder(d.top, d.pages, st) ||
          staging::ExchangeNames(d.temporary_top, d.top) != 0)
        return fail(ErrorFromErrno(DeviceFault::CannotCreate, d.top, reason));
      made_meanwhile.push_back(&d);
    }
    placed_directories.push_back(&d);
  }
  for (const State::Entry& e : s.entries) {
    if (e.in_place || e.in_new_directory || s.JournalOf(e)) continue;
    if (rename(e.temporary.c_str(), e.target.c_str()) != 0)
      return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, errno));
    placed.push_back(e.target);
  }
  // Last, the pages of folders that hold other files too; a failure there has put every one of
  // their earlier pages back, and the rest of the run goes back with them.
  for (const State::JournalFolder& j : s.journals) {
    std::vector<std::string> temporaries, names, final_paths;
    for (const State::Entry& e : s.entries) {
      if (!j.Holds(e)) continue;
      temporaries.push_back(e.temporary);
      names.push_back(e.name);
      final_paths.push_back(e.final_path);
    }
    if (names.empty() && j.drops.empty()) continue;
    if (const auto failed = staging::CommitThroughJournal(j.folder, temporaries, names, j.drops, j.earlier)) {
      if (!failed->text.empty()) return fail(DeviceError{DeviceFault::CannotWrite, j.folder, failed->text});
      std::string path = j.folder + "/" + failed->name;
      for (std::size_t i = 0; i < names.size(); ++i)
        if (failed->put && names[i] == failed->name) path = final_paths[i];
      return fail(ErrorFromErrno(failed->put ? DeviceFault::CannotWrite : DeviceFault::CannotRemove, path,
                                 failed->reason));
    }
  }
  for (const Backup& b : backups) unlink(b.backup.c_str());
  for (const State::NewDirectory& d : s.new_directories)
    if (d.replaceable || exchanged_late(&d))
      staging::RemoveExchangedOut(d.temporary_top, d.replaceable ? d.replaceable : d.pages);
  // Then the directories that received them, so that the new names survive a power cut too.
  // The files are in place by now: a directory that cannot be synced does not undo the run.
  std::vector<std::string> directories;
  for (const State::Entry& e : s.entries)
    if (!e.in_place && !e.in_new_directory) directories.push_back(ParentOf(e.target));
  for (const State::NewDirectory& d : s.new_directories) directories.push_back(ParentOf(d.top));
  for (std::size_t i = 0; i < directories.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) seen = seen || directories[j] == directories[i];
    if (!seen) SyncPath(directories[i], true);
  }
  s.committed = true;
  s.entries.clear();  // forgets the temporary names, which are final names now
  s.new_directories.clear();
  s.removals.clear();
  return std::nullopt;
}

}  // namespace dotdrill
