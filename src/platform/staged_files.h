// The files one run writes, kept under temporary names beside their final ones until the run is
// over and then put in place together: Commit() either puts every file in place (replacing what
// was there and removing the files it was told to) or, when any step fails, leaves every final
// path as it was before the run. Dropped without a successful Commit(), it removes its temporary
// files and any directory it created. POSIX file operations; single-threaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device_error.h"

namespace dotdrill {

class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  struct Staged {
    std::string temporary;  // the file to write; empty on an error
    std::optional<DeviceError> error;
  };
  // Creates an empty temporary file in the directory of `final_path` (mode 0666 less the umask)
  // for the caller to write; Commit() renames it to `final_path`.
  Staged Stage(const std::string& final_path);

  // Gives up a staged file that turned out not to be needed: its temporary file is removed and
  // Commit() leaves `final_path` alone.
  void Unstage(const std::string& final_path);

  // Creates `directory` and its missing parents; the ones created here are removed again when
  // the run is not committed (and so are empty then).
  std::optional<DeviceError> MakeDirectory(const std::string& directory);

  // Commit() also removes `path`, a file of an earlier run that this run does not replace.
  void RemoveOnCommit(const std::string& path);

  // Puts every staged file in place, all or nothing. After a success the staged files are the
  // caller's; after a failure nothing of the run is left.
  std::optional<DeviceError> Commit();

  // The final paths staged so far, in order.
  std::vector<std::string> FinalPaths() const;

 private:
  struct Entry {
    std::string temporary, final_path;
  };
  void Abandon();

  std::vector<Entry> entries_;
  std::vector<std::string> removals_;
  std::vector<std::string> created_directories_;  // parents first
  bool committed_ = false;
};

}  // namespace dotdrill
