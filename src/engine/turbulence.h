// Turbulence: a stretch of frames shaken by small random changes of position
// and attitude, its frames without keys given short random key series.
#pragma once

#include <cstdint>

namespace korvane {

struct Engine;
class ChangeRecorder;

// Shakes frames s to e with level 1 (low), 2 (on) or 3 (high), seeded from
// the time of day in seconds since midnight.
void Turbulence(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t level,
                double timeOfDay);

}  // namespace korvane
