// C in the main menu: the command check's report of the loaded demo in a box
// that scrolls (Up, Down, PgUp, PgDn, Home, End; Esc goes back), its first
// line counting the commands and the problems. It changes nothing.
#pragma once

namespace korvane {

struct Program;

void CheckReport(Program& p);

}  // namespace korvane
