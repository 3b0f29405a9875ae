#include "store/random_source.h"

#include <chrono>

namespace dotdrill {
namespace {

// SplitMix64 finaliser: spreads nearby inputs (consecutive attempts, close clock readings)
// over unrelated seeds.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::uint64_t ClockNow() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

std::uint64_t ClockSeed() { return ClockNow() ^ (std::uint64_t(std::random_device{}()) << 32); }

RandomSource::RandomSource() { Seed(Mix(ClockNow())); }

RandomSource::RandomSource(std::uint64_t seed) : reproducible_(true), base_seed_(seed) { Seed(Mix(seed)); }

void RandomSource::Seed(std::uint64_t seed) { engine_.seed(seed); }

std::int32_t RandomSource::Random(std::int32_t n) {
  if (n <= 0) return 0;
  // Multiply-shift maps a 32-bit draw onto [0, n) without division.
  const std::uint64_t draw = engine_() >> 32;
  return static_cast<std::int32_t>((draw * static_cast<std::uint64_t>(n)) >> 32);
}

void RandomSource::Randomize(std::uint64_t salt) {
  ++reseeds_;
  const std::uint64_t source = reproducible_ ? Mix(base_seed_ ^ Mix(reseeds_)) : ClockNow();
  Seed(Mix(source ^ Mix(salt)));
}

}  // namespace dotdrill
