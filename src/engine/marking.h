// Marking: every frame without a comment gets "#" and its number; unmarking
// removes such comments again.
#pragma once

namespace korvane {

struct Engine;

enum class MarkFlag { Mark, Unmark };

void Mark(const Engine& e, MarkFlag markFlag);

}  // namespace korvane
