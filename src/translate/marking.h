// Marking: every frame without a comment gets "#" and its number; unmarking
// removes such comments again.
#pragma once

#include <cstdint>

namespace korvane {

struct Program;

// MarkFlag -1 marks, any other value unmarks.
void Mark(Program& p, std::int16_t markFlag);

}  // namespace korvane
