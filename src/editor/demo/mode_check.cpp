// ModeCheck and ModeStats with their module names, tone and box.
#include "editor/demo/mode_check.h"

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "format/record_layout.h"
#include "format/store_intake.h"

namespace korvane {

void ModeCheck(Program& p, const ModeScan& mode) {
  p.shell.ModuleName = "ModeCheck module";
  p.platform.speaker.Tone(3000, 0.2);
  FrameStore& store = p.store;
  EnterScannedMode(store, mode);
  if (mode.Unrecognised()) AbortRun(p, std::string(UnknownModeMessage));
  // The newest entry; element 0, all zeros, before the first mode.
  const ModeEntry& shown = store.Mode(store.ModeCount);
  const std::string message = NumberText(store.ModeCount) + "/" + NumberText(shown.Frame) + "/" +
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
