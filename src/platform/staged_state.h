// What a StagedFiles holds between the staging and the commit: each staged file with its
// temporary and final names, the directories made under hidden names, the earlier files to
// remove and the directory locks. Shared by the staging and the commit; no one else includes it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/interrupt_cleanup.h"
#include "platform/staged_files.h"

namespace dotdrill {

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
  std::vector<Entry> entries;
  std::vector<NewDirectory> new_directories;
  staging::DirectoryLocks locks;
  std::vector<std::string> removals;
  bool committed = false;

  std::optional<DeviceError> Collides(dev_t device, ino_t inode, const std::string& name,
                                      const std::string& final_path) const;
  // Removes every temporary file and made directory, and lets the locks go.
  void Abandon();
};

}  // namespace dotdrill
