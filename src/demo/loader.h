// The demo loader: reads one demo file record by record into the frame store.
#pragma once

#include <string>

namespace korvane {

struct Program;

void LoadDemo(Program& p, const std::string& demoName);

}  // namespace korvane
