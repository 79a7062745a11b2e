// SaveDemo (not yet built: returns to the main menu).
#include "demo/writer.h"

#include "shell/program.h"

namespace korvane {

void SaveDemo(Program& p, std::string& /*outputName*/) { p.shell.ModuleName = "SaveDemo module"; }

}  // namespace korvane
