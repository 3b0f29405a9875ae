// The directories a run writes into, each known once by its identity: the first visit of one
// clears what killed runs of this user left there. No directory is locked: runs into different
// files of one directory never wait for each other.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device_error.h"

namespace dotdrill::staging {

class VisitedDirectories {
 public:
  // The identity of `directory` in `device` and `inode`; on its first visit, clears the stale
  // temporaries there. An error names `target`, the path the caller gave. A directory that may
  // be written but not read is used without clearing.
  std::optional<DeviceError> Visit(const std::string& directory, const std::string& target, dev_t& device,
                                   ino_t& inode);

 private:
  struct Known {
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::vector<Known> known_;
};

}  // namespace dotdrill::staging
