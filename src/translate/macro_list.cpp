// LoadMacroList: the entries of "KORVANE.KEY" (commands, skipped entries
// and the end entry), with the progress and statistics boxes.
#include "translate/macro_list.h"

#include "platform/text_fields.h"
#include "shell/dialogs.h"
#include "shell/errors.h"
#include "shell/numbers.h"
#include "shell/program.h"
#include "shell/progress.h"

namespace korvane {
namespace {

const std::string MacroListFile = "KORVANE.KEY";

// A number field above -1 as one key code: rounded, halves to even; 5 when
// that is not 0 to 255.
char KeyCode(float value) {
  const double code = RoundHalfEven(value);
  if (!(code >= 0 && code <= 255)) throw ErrorCode(5);
  return static_cast<char>(static_cast<std::uint8_t>(code));
}

}  // namespace

void LoadMacroList(Program& p) {
  NormalColours(p.screen);
  p.screen.Clear();
  TextFieldReader reader(p.files.ReadAll(MacroListFile).Data());
  MacroList& list = p.macros;
  bool ended = false;
  for (int i = 1; i <= MacroCapacity && !ended; ++i) {
    MacroEntry& entry = list.entries[static_cast<std::size_t>(i)];
    entry.MacroName.clear();
    while (entry.MacroName.empty()) entry.MacroName = reader.ReadText();
    entry.MacroKeys.clear();
    float closing = 0;
    // Number fields are single-precision reals; the first at or below -1
    // closes the series.
    while ((closing = static_cast<float>(reader.ReadNumber())) > -1) entry.MacroKeys += KeyCode(closing);
    if (entry.MacroKeys.empty()) {
      if (closing == -1) {
        ended = true;
        list.MacroCount = static_cast<std::int16_t>(i - 1);
      } else {
        --i;  // a skipped entry: the next one takes its slot
      }
    }
    PrintFrame(p, "Loading MACRO command list...", "Command #", static_cast<std::int16_t>(i));
  }
  PrintFrame(p, MacroListFile + " statistics:", "Total MACRO commands in use (of 100)", list.MacroCount);
  NormalColours(p.screen);
}

}  // namespace korvane
