// LoadMacroList: the MACRO command list read from "KORVANE.KEY" at start-up,
// with its progress and statistics boxes.
#pragma once

namespace korvane {

struct Program;

// Reads "KORVANE.KEY" into the list, showing progress and statistics.
void LoadMacroList(Program& p);

}  // namespace korvane
