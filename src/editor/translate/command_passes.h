// The main menu's passes over all frames, T (translate) and M and Ctrl-U
// (mark, unmark): the engine's pass with its progress on the screen, which
// is left cleared in NormalColours.
#pragma once

#include "engine/marking.h"
#include "engine/translator.h"

namespace korvane {

struct Program;

void Translate(Program& p);
void Mark(Program& p, MarkFlag markFlag);

}  // namespace korvane
