// The files one run writes, kept under temporary names beside their final ones until the run is
// over and then put in place together: Commit() either puts every file in place (replacing what
// was there and removing the files it was told to) or, when any step fails, leaves every final
// path as it was before the run. Dropped without a successful Commit(), it removes its temporary
// files and the directories it created. POSIX file operations; single-threaded.
//
// What a final path names decides how it is written:
//  - nothing yet, or a regular file: a new file without a name in its folder (O_TMPFILE), given
//    a temporary name beside it at the commit and renamed over it; where the file system cannot
//    make a file without a name, a file under a temporary name from the start;
//    a replaced file keeps its mode (and, where the process may set it, its owner), and a file
//    the user may not write is not replaced (the system's reason: "Permission denied");
//  - a symbolic link: followed; the file it points to is replaced (or created), the link stays;
//  - one of the process's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written
//    in place through a copy of it, at once, wherever it stands (a file the shell opened, at its
//    offset; a pipe; a terminal); a socket there is refused;
//  - a character device or a FIFO (a terminal, a pipe): written in place, at once;
//  - anything else (a directory, a socket, a block device): refused, DeviceFault::UnusableTarget.
//
// No directory is locked: runs into different files of one directory go side by side, and two
// runs into one file leave the last commit's file, whole. The temporaries are named
// ".dotdrill-PID-RANDOM" beside their final names; the first file staged in a directory clears
// the ones there that belong to this user and whose process is gone, and nothing else
// (staged_temporaries.h). A directory made by MakeDirectory() exists under such a name until the
// commit renames it into place, so an unfinished run leaves no directory either. The commit
// syncs each file before its rename and the directories after. While a run is staged, its
// temporary files and directories are registered for removal on the signals that stop a run
// (interrupt_cleanup.h), and the commit holds those signals until it is over.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_error.h"
#include "platform/output_place.h"

namespace dotdrill {

class StagedFiles {
 public:
  StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  struct Staged {
    int fd = -1;  // open for writing; the caller's to close (closing reports late write errors)
    std::optional<DeviceError> error;
  };
  // Opens the file to write for `final_path` (see above): a new temporary file (mode 0666 less
  // the umask, or the replaced file's mode), or the device itself. Every error names
  // `final_path`.
  Staged Stage(const std::string& final_path);

  // What Stage(final_path) would find wrong with the place before it creates anything (a path
  // through something that is not a directory, a directory or socket named as the file, a file
  // the user may not write), found without creating anything. A device or FIFO is not opened.
  // Lets a run find an unusable output before it does its work and create its files only once
  // that work can be used.
  std::optional<DeviceError> Reserve(const std::string& final_path);
  // The same for a directory MakeDirectory(directory) would make or use: the nearest part of it
  // that exists must be a directory.
  std::optional<DeviceError> ReserveDirectory(const std::string& directory);

  // Gives up a staged file that turned out not to be needed: its temporary file is removed and
  // Commit() leaves `final_path` alone.
  void Unstage(const std::string& final_path);

  // Makes `directory` and its missing parents available for Stage(): when some are missing, they
  // are made under a hidden temporary name beside the first missing one and renamed into place by
  // the commit (or removed when the run is not committed). When `directory` exists and holds
  // nothing but entries `replaceable` accepts (the pages of an earlier run), the files staged in
  // it are written into a hidden folder beside it that the commit exchanges with it in one step,
  // where that can be done (folder_exchange.h); the earlier entries go with the folder
  // exchanged out. Where it cannot (the folder holds other files too, is another user's, or is
  // where the process works), the staged files it accepts and the earlier ones that go are
  // committed through a record that a later run completes if this one is killed
  // (staged_journal.h); on a file system that cannot exchange names, simply one by one.
  std::optional<DeviceError> MakeDirectory(const std::string& directory,
                                           const std::function<bool(std::string_view name)>& replaceable = {});

  // Commit() also removes every entry of `directory` whose name `earlier` accepts and that this
  // run does not write: the files of an earlier run that this run does not replace. An entry
  // among them that is a directory, and a directory that cannot be read, are the error, found
  // before anything is put in place; so is one that cannot be removed, found by the commit before
  // anything is put in place.
  std::optional<DeviceError> ClearOnCommit(const std::string& directory,
                                           const std::function<bool(std::string_view name)>& earlier);

  // Puts every staged file in place, all or nothing. After a success the staged files are the
  // caller's; after a failure nothing of the run is left.
  std::optional<DeviceError> Commit();

  // The final paths staged so far, in order.
  std::vector<std::string> FinalPaths() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dotdrill
