// The turbulence's random numbers: singles spread evenly over 0 to less than
// 1, from a small generator that gives the same numbers for the same seed.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvane {

class UniformRandom {
 public:
  // Seeded from the time of day, its whole hundredths of a second, and from
  // the number of the stretch in the run, both scrambled so that
  // neighbouring times and stretches start far apart. Stretch 0 starts
  // from the time alone.
  explicit UniformRandom(double secondsSinceMidnight, std::uint32_t stretch = 0)
      : state_(Scramble(static_cast<std::uint32_t>(std::llround(secondsSinceMidnight * 100)) ^ Scramble(stretch))) {}

  // A linear congruential step; its upper 24 bits make an exact single.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  static std::uint32_t Scramble(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    return x ^ (x >> 16);
  }

  std::uint32_t state_;
};

}  // namespace korvane
