// The demo writer: the save menu, its questions, and the writing of the
// frame store back into a demo file.
#pragma once

#include <string>

namespace korvane {

struct Program;

// Returns only on Esc in the save menu; a completed save ends the run.
void SaveDemo(Program& p, std::string& outputName);

}  // namespace korvane
