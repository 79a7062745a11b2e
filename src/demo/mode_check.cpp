// ModeStats.
#include "demo/mode_check.h"

#include "demo/demo_format.h"
#include "shell/errors.h"
#include "shell/program.h"

namespace korvane {

int ModeStats(Program& p, int /*fileNumber*/, const std::string& name, int position) {
  p.shell.ModuleName = "ModeStats% module";
  // Positions are 16-bit: the farthest probe must fit.
  if (position + LongModeSize > 32767) throw ErrorCode(6);
  const Bytes file = p.files.ReadAll(name);
  if (file.At(position) != ModeMarker) return 0;
  int kind = ProbeKind(file.At(position + ShortModeSize), file.At(position + ShortModeSize + 1), 30);
  if (int longKind = ProbeKind(file.At(position + LongModeSize), file.At(position + LongModeSize + 1), 40))
    kind = longKind;
  return kind;
}

}  // namespace korvane
