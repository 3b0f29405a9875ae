/*
 * Pairs each division limit's outside name with a pointer to its bool in RequestState, so that
 * listing and setting by name share one table.
 */
#include "control/limit_names.h"

namespace dotdrill {
namespace {

constexpr LimitName kLimits[] = {
    {"divisor-tenths", &RequestState::limit_divisor_tenths},
    {"quotient-tenths", &RequestState::limit_quotient_tenths},
    {"divisor-under-10", &RequestState::limit_divisor_below_ten},
    {"quotient-under-10", &RequestState::limit_quotient_below_ten},
    {"divisor-whole", &RequestState::limit_divisor_whole},
};

}  // namespace

std::span<const LimitName> LimitNames() { return kLimits; }

bool SetLimitByName(std::string_view name, RequestState& request) {
  for (const LimitName& limit : kLimits)
    if (limit.name == name) {
      // Only switches on: limits set by earlier calls stay set, so calls add up.
      request.*limit.member = true;
      return true;
    }
  return false;
}

}  // namespace dotdrill
