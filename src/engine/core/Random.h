#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seedable source of the game's random choices, so a seeded run repeats itself.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : generator_(seed) {}

  void Seed(uint64_t seed) { generator_.seed(seed); }
  // A whole number from minInclusive up to, but not including, maxExclusive.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
  }
  // A number from min to max, both included.
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(generator_);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 generator_;
};

}  // namespace engine
