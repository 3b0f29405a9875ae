// What a replacement keeps of the file or folder it replaces: its owner and group where the
// process may give them (root may), its extended attributes (its ACL among them) where the
// process may set them, and its mode.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dotdrill::staging {

// Gives the file or folder open as `fd` what `earlier` (with its stat in `st`) has. The mode is
// set last: a change of owner clears set-id bits.
void KeepAttributes(const std::string& earlier, const struct stat& st, int fd);

}  // namespace dotdrill::staging
