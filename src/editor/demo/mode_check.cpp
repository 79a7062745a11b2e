// ModeCheck and ModeStats with their module names, tone and box.
#include "editor/demo/mode_check.h"

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "format/mode_probe.h"
#include "format/record_layout.h"

namespace korvane {

void ModeCheck(Program& p) {
  p.shell.ModuleName = "ModeCheck module";
  p.platform.speaker.Tone(3000, 0.2);
}

void ShowModeCheck(Program& p) {
  const FrameStore& store = p.store;
  // The newest entry; element 0, all zeros, before the first mode.
  const ModeEntry& shown = store.Mode(store.ModeCount());
  const std::string message = NumberText(store.ModeCount()) + "/" + NumberText(shown.Frame) + "/" +
                              NumberText(shown.Kind) + "/" + NumberText(shown.FilePos) + "/" +
                              NumberText(shown.Length);
  Warning(p, WaitFlag::NoWait, "Mode check...", message, "", "");
}

int ModeStats(Program& p, int /*fileNumber*/, const std::string& name, int position) {
  p.shell.ModuleName = "ModeStats% module";
  // Positions are 16-bit: the farthest probe must fit.
  if (position > 32767 - LongModeSize) throw ErrorCode(ErrorNumber::Overflow);
  return LeadingModeKind(p.files.ReadFirst(name, position + LongModeSize + 1), position);
}

}  // namespace korvane
