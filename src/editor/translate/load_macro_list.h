// LoadMacroList: the MACRO command list read from "KORVANE.KEY" at start-up,
// with its progress and statistics boxes.
#pragma once

namespace korvane {

struct Program;

// Reads "KORVANE.KEY" into the list, showing progress and statistics; a
// list with more commands than the 99 it keeps is named in a warning that
// says how many were left out.
void LoadMacroList(Program& p);

}  // namespace korvane
