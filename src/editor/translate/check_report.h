// C in the main menu: the command check's report of the loaded demo in a box
// that scrolls (Up, Down, PgUp, PgDn, Home, End; Esc goes back), its first
// line counting the commands and the problems. It changes nothing.
#pragma once

#include "engine/command_check.h"

namespace korvane {

struct Program;

// The check of the loaded demo with the MACRO list and the command state
// the translator would use now.
CommandCheck CheckLoadedDemo(const Program& p);

void CheckReport(Program& p);

}  // namespace korvane
