// The arithmetic that rolls, spins and turbulence share: where a frame stands
// within its stretch, and angles brought back to whole degrees.
#pragma once

#include <cmath>

#include "base/numbers.h"

namespace korvane {

// The motions' own 3.14: the single-precision value, not pi.
constexpr double Pi314 = static_cast<double>(3.14f);

// cos(2 × (f − s) / (e − s) × 3.14): 1 at the start frame s, about −1 halfway
// and almost 1 again at the end frame e.
inline double StretchCosine(int f, int s, int e) {
  return std::cos(static_cast<double>(2 * (f - s)) / (e - s) * Pi314);
}

// An angle rounded to whole degrees (halves to even) and taken mod 360,
// keeping its sign: a whole number from −359 to 359.
inline float WholeDegrees(double angle) { return static_cast<float>(Mod(RoundToLong(angle), 360)); }

}  // namespace korvane
