// ScanMode, ModeCheck and ModeStats: the pair probes after the two block
// sizes, the end-of-file tests, and the "Mode check..." box.
#include "demo/mode_check.h"

#include "demo/demo_format.h"
#include "shell/dialogs.h"
#include "shell/errors.h"
#include "shell/numbers.h"
#include "shell/program.h"

namespace korvane {
namespace {

// The kind the pair after a block of the given size gives (tens 30 for the
// short, 40 for the long form), or 0.
int ProbeForm(const Bytes& file, std::int64_t position, int blockSize, int tens) {
  return ProbeKind(file.At(position + blockSize), file.At(position + blockSize + 1), tens);
}

// One form of the record in the mode check: the pair after the block, then
// whether the file ends with the block, or with the block and a joint byte.
// Each match replaces the kind found before it.
void ProbeFormOrEnd(const Bytes& demo, std::int64_t demoLength, int blockSize, int tens, ModeScan& scan) {
  if (int kind = ProbeForm(demo, scan.FilePos, blockSize, tens)) scan.Kind = static_cast<std::int16_t>(kind);
  for (int joint = 0; joint <= 1; ++joint) {
    if (scan.FilePos + blockSize - 1 + joint == demoLength) {
      scan.LoadEnd = true;
      scan.Kind = static_cast<std::int16_t>(tens + joint);
    }
  }
}

int BlockSize(int kind) { return kind / 10 == 3 ? ShortModeSize : LongModeSize; }

}  // namespace

ModeScan ScanMode(const Bytes& demo, std::int64_t demoLength, std::int64_t readPos) {
  ModeScan scan;
  scan.FilePos = readPos;
  scan.NextPos = readPos;
  if (demo.At(readPos) != ModeMarker) return scan;
  scan.Found = true;
  ProbeFormOrEnd(demo, demoLength, ShortModeSize, 30, scan);
  ProbeFormOrEnd(demo, demoLength, LongModeSize, 40, scan);
  if (scan.Kind == 0) return scan;
  // A joint byte (units 1) belongs to the record and is passed over; a next
  // frame that begins with 139 (units 2) counts it in the record's length
  // but is read from that byte on.
  const int units = scan.Kind % 10;
  scan.Length = static_cast<std::int16_t>(BlockSize(scan.Kind) + (units == 0 ? 0 : 1));
  scan.NextPos = readPos + BlockSize(scan.Kind) + (units == 1 ? 1 : 0);
  return scan;
}

void ModeCheck(Program& p, const ModeScan& mode) {
  p.shell.ModuleName = "ModeCheck module";
  p.platform.speaker.Tone(3000, 0.2);
  FrameStore& store = p.store;
  if (mode.Found) {
    ++store.ModeCount;
    ModeEntry& entry = store.Mode(store.ModeCount);
    entry.FilePos = static_cast<std::int32_t>(mode.FilePos);
    entry.Frame = store.CurrentFrame;
    entry.Kind = mode.Kind;
    if (mode.Kind == 0) AbortRun(p, std::string(UnknownModeMessage));
    entry.Length = mode.Length;
  }
  // The newest entry; element 0, all zeros, before the first mode.
  const ModeEntry& shown = store.Mode(store.ModeCount);
  const std::string message = NumberText(store.ModeCount) + "/" + NumberText(shown.Frame) + "/" +
                              NumberText(shown.Kind) + "/" + NumberText(shown.FilePos) + "/" +
                              NumberText(shown.Length);
  Warning(p, false, "Mode check...", message, "", "");
}

int ModeStats(Program& p, int /*fileNumber*/, const std::string& name, int position) {
  p.shell.ModuleName = "ModeStats% module";
  // Positions are 16-bit: the farthest probe must fit.
  if (position > 32767 - LongModeSize) throw ErrorCode(6);
  const Bytes file = p.files.ReadFirst(name, position + LongModeSize + 1);
  if (file.At(position) != ModeMarker) return 0;
  int kind = ProbeForm(file, position, ShortModeSize, 30);
  if (int longKind = ProbeForm(file, position, LongModeSize, 40)) kind = longKind;
  return kind;
}

}  // namespace korvane
