// The `generate` command: the problem store of one category, as text.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dotdrill {

// `args` excludes the command name. Returns the exit status.
int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dotdrill
