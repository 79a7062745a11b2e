// LoadMacroList: the list file's entries with the progress and statistics
// boxes, and the warning for a list with more commands than it keeps.
#include "editor/translate/load_macro_list.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "format/macro_list.h"
#include "platform/list_fields.h"

namespace korvane {

void LoadMacroList(Program& p) {
  NormalColours(p.screen);
  p.screen.Clear();
  const int leftOut = ReadMacroList(p.files.ReadAll(MacroListFile, ListFileLimit).Data(), p.macros, [&p](int slot) {
    PrintFrame(p, "Loading MACRO command list...", "Command #", static_cast<std::int16_t>(slot));
  });
  // Said before the statistics, which the warning's key would clear.
  if (leftOut > 0)
    SpacebarWarning(p, MacroListFile + ": only " + std::to_string(MacroCapacity - 1) + " commands kept, " +
                           std::to_string(leftOut) + " left out");
  PrintFrame(p, MacroListFile + " statistics:", "Total MACRO commands in use (of 100)", p.macros.MacroCount);
  NormalColours(p.screen);
}

}  // namespace korvane
