// The commit of a run's pages into a folder that also holds other files, so that it cannot be
// exchanged as a whole: the new pages wait in a hidden folder of the run's inside it, a record
// of the commit is written there, and only then are the pages exchanged in one by one. A run
// stopped at any moment, even by SIGKILL, leaves either no record (nothing of the folder moved
// yet) or a complete one that the next run into the folder carries through to the end. Commits
// into one folder take turns (staged_turn.h), so that two runs never exchange pages there at once.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  std::string text;  // the whole reason in words, where errno would mislead; else empty
};

// Puts the files at `temporaries` (paths in `folder`) in place under `names` and takes out the
// earlier pages of `folder`, as described above: once the commit has its turn, and a commit of a
// run now gone has been carried through, every entry `earlier` accepts that is not among
// `names` (without `earlier`, only `drops`). When a step fails, every name already changed is
// changed back and the failure is returned; the new files are gone either way. `folder`'s own
// inode, mode, owner and other entries are never touched.
std::optional<JournalFailure> CommitThroughJournal(const std::string& folder,
                                                   const std::vector<std::string>& temporaries,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& drops,
                                                   const std::function<bool(std::string_view name)>& earlier);

// The hidden folder `name` in the folder open as `fd`, left by a run that is gone: when it holds
// a complete record, the folder's turn is taken, and this record and any other a gone run left
// there are each taken over under a name of this process's and carried through (or, where a
// step now fails, back), then removed; true then, also when the turn could not be had and the
// record stays for a later run. False when it holds no complete record: nothing of the folder
// was moved, and the hidden folder is the caller's to clear.
bool RecoverJournal(int fd, const std::string& name);

}  // namespace dotdrill::staging
