// The names a run's files and directories have until its commit: ".dotdrill-PID-RANDOM" beside
// their final names, hidden, short (so that a final name of 255 bytes still has one), with a
// random part no user's file has, and the id of the process that made them, so that a later run
// can clear what a killed one left, and nothing else.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace dotdrill::staging {

// A name in the directory of `path` that no file has now: ".dotdrill-PID-RANDOM", with this
// process's id and 16 random hexadecimal digits.
std::string TemporaryBeside(const std::string& path);

// A temporary name as TemporaryBeside() makes them, without a directory; whether a file has it
// is the caller's to find out (an O_EXCL or RENAME_NOREPLACE that fails with EEXIST).
std::string TemporaryName();

// Whether `name` is a temporary name as TemporaryBeside() makes them; its process id in `pid`.
bool IsTemporaryName(const std::string& name, long& pid);

// A listing of the directory open as `fd` from its first entry, on a descriptor of its own
// (closedir() closes it); null on failure, with errno set.
DIR* ListingOf(int fd);

// Calls `visit` with the name of each entry of `dir` in turn, until it returns false. The
// listing's own failure (readdir's errno), 0 when it reached its end or `visit` stopped it: what
// `visit` leaves in errno on the way (a file that another run moved away meanwhile) is no failure
// of the listing.
int ForEachEntry(DIR* dir, const std::function<bool(const std::string& name)>& visit);

// The temporary names among the entries of the directory open as `fd`.
std::vector<std::string> TemporaryNamesIn(int fd);

// Whether the entry `name` of the directory open as `fd` was left by a run of this user that is
// gone: a temporary name of a process that has ended (not this one), owned by this user; the
// entry's status in `st`.
bool LeftByGoneRun(int fd, const std::string& name, struct stat& st);

// Clears what killed runs of this user left in the directory open as `fd`: an entry is removed
// only when its name is a temporary name, it belongs to this process's user and the process
// that made it is gone; a directory among them loses only what belongs to this user, and goes
// only when that empties it; a hidden folder holding the record of a commit that was under way
// is carried through instead (staged_journal.h), and a commit turn a killed commit left goes. Nothing of the user's is ever renamed. Other runs may be writing there meanwhile:
// their temporaries belong to live processes and stay.
void ClearStale(int fd);

}  // namespace dotdrill::staging
