// Mark (not yet built).
#include "translate/marking.h"

#include "shell/program.h"

namespace korvane {

void Mark(Program& p, std::int16_t /*markFlag*/) { p.shell.ModuleName = "Mark module"; }

}  // namespace korvane
