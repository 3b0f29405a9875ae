// Where a path given as an output lands: the path spelled clean, symbolic links at its end
// followed, and what it names (nothing yet, a regular file, a device written in place, or
// something no output may be); and the place, a directory by identity and a name, that two
// outputs of one run are compared by.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace dotdrill {

// Where a path written as an output lands: the directory that will hold it, by identity where
// it exists (so that links and other spellings of one directory are one), and the name there,
// after following a symbolic link at the end of the path. A device or FIFO written in place is
// its own place, without a name.
struct OutputPlace {
  std::string directory;  // absolute and clean; where it does not exist yet, as spelled
  std::string name;       // empty for a device or FIFO written in place
  bool exists = false;    // the directory (or the device) exists and has the identity below
  dev_t device = 0;
  ino_t inode = 0;

  // The same directory: by identity where both exist, otherwise by their clean absolute paths.
  bool SameDirectory(const OutputPlace& other) const;
  bool operator==(const OutputPlace& other) const { return SameDirectory(other) && name == other.name; }
};
OutputPlace PlaceOf(const std::string& path);
// The place of a directory itself, as the directory of the outputs it will hold (no name).
OutputPlace DirectoryPlace(const std::string& directory);

namespace staging {

// The directory part of `path` ("." when it has none) and its last part.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// `path` made absolute and clean ("." and ".." and repeated slashes taken out by their spelling,
// without looking at the disk).
std::string AbsoluteClean(const std::string& path);

// What a path given as an output names.
struct Resolved {
  enum class Kind { Missing, Regular, InPlace, Unusable, Failed } kind = Kind::Missing;
  std::string path;  // the file to create or replace (links followed); the path itself in place
  struct stat st {};
  int error = 0;         // Failed: the errno of stat()
  std::string unusable;  // Unusable: what it is
};
Resolved Resolve(const std::string& path);

}  // namespace staging
}  // namespace dotdrill
