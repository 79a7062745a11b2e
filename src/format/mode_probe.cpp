// ScanMode and LeadingModeKind: the pair probes after the two block sizes
// and the end-of-file tests.
#include "format/mode_probe.h"

#include "format/mode_kinds.h"
#include "format/record_coding.h"

namespace korvane {
namespace {

// The kind the pair after a block of the given form gives, or 0.
int ProbeForm(const Bytes& file, std::int64_t position, BlockForm form) {
  const int size = BlockSize(form);
  return ProbeKind(file.At(position + size), file.At(position + size + 1), form);
}

// One form of the record in the mode check: the pair after the block, then
// whether the file ends with the block, or with the block and a joint byte.
// Each match replaces the kind found before it.
void ProbeFormOrEnd(const Bytes& demo, std::int64_t demoLength, BlockForm form, ModeScan& scan) {
  if (int kind = ProbeForm(demo, scan.FilePos, form)) scan.Kind = static_cast<std::int16_t>(kind);
  for (Attachment ending : {Attachment::Direct, Attachment::JointByte}) {
    const int joint = ending == Attachment::JointByte ? 1 : 0;
    if (scan.FilePos + BlockSize(form) - 1 + joint == demoLength) {
      scan.LoadEnd = true;
      scan.Kind = ModeKind(form, ending);
    }
  }
}

}  // namespace

ModeScan ScanMode(const Bytes& demo, std::int64_t demoLength, std::int64_t readPos) {
  ModeScan scan;
  scan.FilePos = readPos;
  scan.NextPos = readPos;
  if (demo.At(readPos) != ModeMarker) return scan;
  scan.Found = true;
  ProbeFormOrEnd(demo, demoLength, BlockForm::Short, scan);
  ProbeFormOrEnd(demo, demoLength, BlockForm::Long, scan);
  if (scan.Kind == 0) return scan;
  // A joint byte belongs to the record and is passed over; a next frame that
  // begins with 139 counts it in the record's length but is read from that
  // byte on.
  const int size = BlockSize(FormOf(scan.Kind));
  const Attachment attachment = AttachmentOf(scan.Kind);
  scan.Length = static_cast<std::int16_t>(size + (attachment == Attachment::Direct ? 0 : 1));
  scan.NextPos = readPos + size + (attachment == Attachment::JointByte ? 1 : 0);
  return scan;
}

int LeadingModeKind(const Bytes& file, std::int64_t position) {
  if (file.At(position) != ModeMarker) return 0;
  int kind = ProbeForm(file, position, BlockForm::Short);
  if (int longKind = ProbeForm(file, position, BlockForm::Long)) kind = longKind;
  return kind;
}

}  // namespace korvane
