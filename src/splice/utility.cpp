// Utility (not yet built).
#include "splice/utility.h"

#include "shell/program.h"

namespace korvane {

void Utility(Program& p) { p.shell.ModuleName = "Utility module"; }

}  // namespace korvane
