// LoadMacroList (not yet built: the list stays empty).
#include "translate/macro_list.h"

namespace korvane {

void LoadMacroList(Program& /*p*/) {}

}  // namespace korvane
