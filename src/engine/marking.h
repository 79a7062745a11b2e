// Marking: every frame without a comment gets "#" and its number; unmarking
// removes such comments again.
#pragma once

#include "engine/demo_change.h"

namespace korvane {

enum class MarkFlag { Mark, Unmark };

const DemoChange& Mark(const Engine& e, MarkFlag markFlag);

}  // namespace korvane
