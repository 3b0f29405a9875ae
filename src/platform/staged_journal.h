// The commit of a run's pages into a folder that also holds other files, so that it cannot be
// exchanged as a whole: the new pages wait in a hidden folder of the run's inside it, a record
// of the commit is written there, and only then are the pages exchanged in one by one. A run
// stopped at any moment, even by SIGKILL, leaves either no record (nothing of the folder moved
// yet) or a complete one that the next run into the folder carries through to the end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace dotdrill::staging {

// One name the commit changes in the folder: a new page put under `name` (the file's inode in
// the hidden folder), or an earlier page that goes (its inode in the folder).
struct JournalStep {
  std::string name;
  ino_t inode = 0;
  bool put = true;
};

struct JournalFailure {
  int reason = 0;    // errno
  std::string name;  // the folder's entry that could not be put in place or taken out
  bool put = true;
};

// Puts the files at `temporaries` (paths in `folder`) in place under `names` and takes out the
// earlier pages `drops` of `folder`, as described above. When a step fails, every name already
// changed is changed back and the failure is returned; the new files are gone either way.
// `folder`'s own inode, mode, owner and other entries are never touched.
std::optional<JournalFailure> CommitThroughJournal(const std::string& folder,
                                                   const std::vector<std::string>& temporaries,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& drops);

// The hidden folder `name` in the folder open as `fd`, left by a run that is gone: when it holds
// a complete record, it is taken over under a name of this process's and its commit carried
// through (or, where a step now fails, back), then removed; true then. False when it holds no
// complete record: nothing of the folder was moved, and the hidden folder is the caller's to
// clear.
bool RecoverJournal(int fd, const std::string& name);

}  // namespace dotdrill::staging
