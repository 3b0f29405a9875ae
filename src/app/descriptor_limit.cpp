/*
 * Compares the soft limit on open files with the number needed, raises it where possible and words
 * the shortage otherwise.
 */
#include "app/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace dotdrill {

std::optional<std::string> MakeRoomForDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::nullopt;  // nothing known: run as it is
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= static_cast<rlim_t>(kDescriptorsNeeded))
    return std::nullopt;
  rlimit raised = limit;
  // The soft limit cannot pass the hard one: a soft 32 becomes 64 under a hard 4096, but only 50
  // under a hard 50, which still ends in the message.
  raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? static_cast<rlim_t>(kDescriptorsNeeded)
                                                    : std::min(limit.rlim_max, static_cast<rlim_t>(kDescriptorsNeeded));
  if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  if (limit.rlim_cur >= static_cast<rlim_t>(kDescriptorsNeeded)) return std::nullopt;
  return "too few open files allowed: the limit is " + std::to_string(limit.rlim_cur) +
         " (ulimit -n), and dotdrill needs " + std::to_string(kDescriptorsNeeded);
}

}  // namespace dotdrill
