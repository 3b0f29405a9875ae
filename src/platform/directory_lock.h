// One run at a time per directory: the advisory locks (flock) a run holds on the directories it
// writes into, taken once per directory, kept until the run is over. Taking one clears what
// killed runs left there.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device_error.h"

namespace dotdrill::staging {

class DirectoryLocks {
 public:
  DirectoryLocks() = default;
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;
  ~DirectoryLocks() { Release(); }

  // Locks `directory` for this run (once), and clears what killed runs left there; `device` and
  // `inode` receive the directory's identity. Held by another run: DeviceFault::InUse, naming
  // the directory; any other error names `target`, the path the caller gave. A directory that
  // may be written but not read, or on a file system without locks, is used unlocked.
  std::optional<DeviceError> Lock(const std::string& directory, const std::string& target, dev_t& device,
                                  ino_t& inode);

  void Release();

 private:
  struct Held {
    int fd = -1;  // -1: known, but used unlocked
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::vector<Held> held_;
};

}  // namespace dotdrill::staging
