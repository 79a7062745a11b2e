// Rolls and spins: a stretch of frames turned smoothly in bank or in heading,
// through a turn that joins the start frame's angle to the end frame's.
#pragma once

#include <cstdint>

namespace korvane {

struct Engine;
class ChangeRecorder;

// Turns Bank over frames s to e in direction d (−1 right, +1 left).
void Roll(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t d);
// Turns Heading over frames s to e in direction d (+1 right, −1 left) and
// tilts every frame's Bank by 20 degrees against the turn.
void Spin(const Engine& engine, ChangeRecorder& change, std::int16_t s, std::int16_t e, std::int16_t d);

}  // namespace korvane
