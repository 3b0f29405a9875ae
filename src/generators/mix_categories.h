// The mixed build: runs each listed addition or subtraction category in turn, keeps the first
// 36 problems of each, and leaves them shuffled together in the store.
#pragma once

#include <initializer_list>

#include "context/drill_context.h"

namespace dotdrill {

inline constexpr std::int32_t kMixPerCategory = 36;

void MixCategories(DrillContext& ctx, std::initializer_list<Generator> sources);

}  // namespace dotdrill
