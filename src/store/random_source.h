// The program's one random source: Random(n) is uniform in [0, n), and 0 when n <= 0.
// Seeded from the clock once at start, or from a fixed seed so that a whole run can be
// reproduced. Randomize() reseeds; with a fixed seed the reseeds follow from it too.
#pragma once

#include <cstdint>
#include <random>

namespace dotdrill {

class RandomSource {
 public:
  // Seeded from the high-resolution clock.
  RandomSource();
  // Reproducible: the same seed gives the same draws and the same reseeds.
  explicit RandomSource(std::uint64_t seed);

  std::int32_t Random(std::int32_t n);

  // Reseeds from the clock mixed with `salt` (a caller passes something that differs on every
  // call, such as an attempt number). A source made with a fixed seed reseeds from that seed,
  // the salt and a count of reseeds instead, so the run stays reproducible.
  void Randomize(std::uint64_t salt = 0);

  bool Reproducible() const { return reproducible_; }

 private:
  void Seed(std::uint64_t seed);

  std::mt19937_64 engine_;
  bool reproducible_ = false;
  std::uint64_t base_seed_ = 0;
  std::uint64_t reseeds_ = 0;
};

// A seed from the clock and the system's entropy, for a reproducible source that differs from
// run to run (the command line seeds with it when it is given no seed).
std::uint64_t ClockSeed();

}  // namespace dotdrill
