// What a StagedFiles holds between the staging and the commit: each staged file with its
// temporary and final names, the directories made under hidden names, the earlier files to
// remove and the directories visited. Shared by the staging and the commit; no one else includes it.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/staged_directories.h"
#include "platform/staged_files.h"

namespace dotdrill {

namespace staging {

// A descriptor the staging holds and closes; moved, never copied.
struct HeldDescriptor {
  int fd = -1;
  HeldDescriptor() = default;
  explicit HeldDescriptor(int held) : fd(held) {}
  HeldDescriptor(HeldDescriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
  HeldDescriptor& operator=(HeldDescriptor&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~HeldDescriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace staging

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
    // A file without a name (O_TMPFILE) until the commit links it beside its target; -1 for a
    // file written under its temporary name from the start.
    staging::HeldDescriptor unnamed;
  };
  struct NewDirectory {
    std::string top;            // the first missing directory, by its final path
    std::string clean_top;      // the same, absolute and clean
    std::string temporary_top;  // its hidden name until the commit
    std::vector<std::string> made;  // the directories made, parents first, by their temporary paths
    std::vector<interrupt::Removal> removals;
    // Set when `top` exists and is exchanged as a whole with the hidden folder: which of its
    // entries are the earlier pages, removed with the folder exchanged out.
    std::function<bool(std::string_view name)> replaceable;
    dev_t device = 0;  // ... and the identity of the folder exchanged
    ino_t inode = 0;
    // Set when `top` is missing and is itself the folder of pages made: which entries are pages,
    // should another run make the folder first (see the commit).
    std::function<bool(std::string_view name)> pages;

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
  // A folder of earlier pages that cannot be exchanged as a whole (it holds other files too):
  // the staged files in it whose names `replaceable` accepts, and the earlier pages that go,
  // are committed through a journal (staged_journal.h).
  struct JournalFolder {
    std::string folder;  // as the caller named it
    dev_t device = 0;
    ino_t inode = 0;
    std::function<bool(std::string_view name)> replaceable;
    std::vector<std::string> drops;  // names of earlier pages that go
    // Set when the earlier pages go: which entries are earlier pages, known again at the commit.
    std::function<bool(std::string_view name)> earlier;

    bool Holds(const Entry& e) const {
      return !e.in_place && !e.in_new_directory && e.device == device && e.inode == inode && replaceable(e.name);
    }
  };
  std::vector<Entry> entries;
  std::vector<NewDirectory> new_directories;
  std::vector<JournalFolder> journals;
  staging::VisitedDirectories directories;
  std::vector<std::string> removals;
  bool committed = false;

  std::optional<DeviceError> Collides(dev_t device, ino_t inode, const std::string& name,
                                      const std::string& final_path) const;
  // The journal folder `e` is committed through, if any.
  const JournalFolder* JournalOf(const Entry& e) const {
    for (const JournalFolder& j : journals)
      if (j.Holds(e)) return &j;
    return nullptr;
  }
  // Removes every temporary file and made directory.
  void Abandon();
};

}  // namespace dotdrill
