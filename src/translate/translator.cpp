// Translate (not yet built).
#include "translate/translator.h"

#include "shell/program.h"

namespace korvane {

void Translate(Program& p) { p.shell.ModuleName = "Translate module"; }

}  // namespace korvane
