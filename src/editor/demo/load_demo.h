// LoadDemo: the load of the chosen demo into the frame store, with the
// progress line, the mode check box and the loader's numbered messages.
#pragma once

#include <string>

namespace korvane {

struct Program;

// Reads the named demo into the frame store; ends the run with a numbered
// message when the file is malformed.
void LoadDemo(Program& p, const std::string& demoName);

}  // namespace korvane
