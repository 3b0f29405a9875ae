// The mixed build: runs each listed addition or subtraction category in turn, keeps the first
// 36 problems of each, and leaves them shuffled together in the store.
#pragma once

#include <initializer_list>

#include "generators/generator.h"

namespace dotdrill {

inline constexpr std::int32_t kMixPerCategory = 36;

void MixCategories(const GeneratorArgs& args, std::initializer_list<Generator> sources);

}  // namespace dotdrill
