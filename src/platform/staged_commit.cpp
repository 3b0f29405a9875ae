// The commit of a run's staged files, all or nothing: every file to replace or remove gets a
// second name first, then the new directories and files take their final names; a failure on
// the way puts every earlier file back and removes what the run had put in place.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt_cleanup.h"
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

}  // namespace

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
    const std::string backup = staging::FreeNameBeside(e.target, "earlier");
    if (link(e.target.c_str(), backup.c_str()) != 0 && rename(e.target.c_str(), backup.c_str()) != 0)
      return fail(ErrorFromErrno(DeviceFault::CannotWrite, e.final_path, errno));
    backups.push_back({e.target, backup});
  }
  for (const std::string& path : s.removals) {
    const std::string backup = staging::FreeNameBeside(path, "earlier");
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
  s.locks.Release();
  return std::nullopt;
}

}  // namespace dotdrill
