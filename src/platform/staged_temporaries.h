// The names a run's files and directories have until its commit, ".NAME.PURPOSE-PID-N" beside
// their final names: hidden, so that a half-finished run does not look like output, and telling
// which process made them, so that the next run can clear what a killed one left.
#pragma once

#include <string>
#include <string_view>

namespace dotdrill::staging {

// A name beside `path` that no file has: ".NAME.PURPOSE-PID-N" with this process's id and the
// first free N from `first` on.
std::string FreeNameBeside(const std::string& path, std::string_view purpose, int first = 0);

// Clears what killed runs left in the directory open as `fd`, which this run has locked: no
// other run is writing there now. A killed run's new files and directories ("dotdrill") are
// removed; an earlier file it had moved aside ("earlier") goes back to its name where that is
// missing. A name whose process is still alive (not under this lock, then) is left alone.
void ClearStale(int fd);

}  // namespace dotdrill::staging
