// Marking: every frame without a comment gets "#" and its number; unmarking
// removes such comments again.
#pragma once

namespace korvane {

struct Program;

enum class MarkFlag { Mark, Unmark };

void Mark(Program& p, MarkFlag markFlag);

}  // namespace korvane
