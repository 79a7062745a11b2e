// The local time of day, as the turbulence's seed and the clock read it.
#pragma once

namespace korvane {

// Seconds since local midnight, with their fraction.
double TimeOfDay();

}  // namespace korvane
