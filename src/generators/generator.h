// What a category generator works on, and all it may reach: the store it fills, the request
// values it sets for the sheets (family, lines per problem, the division's modes), and the
// random source of its draws, which is the store's own, the one that also shuffles.
#pragma once

#include "context/request_state.h"
#include "store/problem_store.h"
#include "store/random_source.h"

namespace dotdrill {

struct GeneratorArgs {
  GeneratorArgs(ProblemStore& store, RequestState& request)
      : store(store), request(request), random(store.Random()) {}

  ProblemStore& store;
  RequestState& request;
  RandomSource& random;
};

// A category generator: fills the store with the category's problems.
using Generator = void (*)(const GeneratorArgs&);

}  // namespace dotdrill
