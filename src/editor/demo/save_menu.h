// The save menu, its questions, and the writing of the frame store back into
// a demo file (and the host's startup demo "fs4.dem") with its progress.
#pragma once

#include <string>

#include "format/saved_demo.h"

namespace korvane {

struct Program;

// Returns on Esc in the save menu, and when a frame of the save would not
// read back (after a warning that names it, before anything is written); a
// completed save ends the run.
void SaveDemo(Program& p, std::string& outputName);

// The engine's save of the cut range to the output (and "fs4.dem"); false,
// after a warning naming it, for a frame that would not read back.
bool WriteDemo(Program& p, const std::string& outputName, const SaveAnswers& answers);

}  // namespace korvane
