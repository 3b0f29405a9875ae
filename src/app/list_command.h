// The `list` command: every category, one a line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dotdrill {

// `args` excludes the command name. Returns the exit status.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dotdrill
