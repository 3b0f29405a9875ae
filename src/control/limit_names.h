// The division limits by the names the command line and the web page give them
// ("divisor-tenths", ...), in the order the command line's help lists them.
#pragma once

#include <span>
#include <string_view>

#include "context/request_state.h"

namespace dotdrill {

struct LimitName {
  std::string_view name;
  bool RequestState::*member;
};

// Every division limit with its name.
std::span<const LimitName> LimitNames();

// Sets the limit named `name` in `request`; false, and nothing set, for a name that is none.
bool SetLimitByName(std::string_view name, RequestState& request);

}  // namespace dotdrill
