// The progress box that long loops update once per step, and the memory
// status shown below it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace korvane {

struct Program;

// Draws the box with the title in its top edge and "label: number" in its
// red band. A title longer than 34 characters is cut to 52 and gets "... ",
// in the caller's variable.
void PrintFrame(Program& p, std::string& title, std::string_view label, std::int16_t number);
// The same for a title the caller does not keep.
void PrintFrame(Program& p, const std::string& title, std::string_view label, std::int16_t number);
// A step of a loop's box: where the box on the screen is the one drawn for
// the loop and nothing has written over it, its title and label are known
// to be as shown without comparing them.
void PrintFrame(Program& p, ProgressLoop& loop, std::int16_t number);

// Shows the free memory in the message box, without waiting.
void CheckMem(Program& p);

}  // namespace korvane
