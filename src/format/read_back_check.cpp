// The loader's limits applied to the records of a save before it writes:
// each frame record within its window and free of the codes that would end
// it early or split it, each mode block recognised with the frame after it.
#include "format/read_back_check.h"

#include <string_view>
#include <vector>

#include "format/demo_scan.h"
#include "format/mode_probe.h"
#include "format/record_layout.h"

namespace korvane {
namespace {

using SavedRecord = SavedDemo::Record;

bool Holds(std::string_view bytes, std::uint8_t code) { return bytes.find(static_cast<char>(code)) != bytes.npos; }

// A pair 128, 130 or 129, 130, which the loader takes for the next frame.
bool HoldsFramePair(std::string_view bytes) { return FirstFramePair(bytes, 1) != 0; }

// The frame record against what follows it in the file: another frame, a
// mode block, or nothing.
std::optional<ReadBackFault> FrameFault(const FrameStore& store, const SavedRecord& record, const SavedRecord* next) {
  const std::string& comment = store.FrameComment(record.frame);
  const std::string& keys = store.FrameKeys(record.frame);
  if (Holds(comment, CommentEnd) || Holds(comment, CommentStart)) return ReadBackFault::CommentCode;
  if (Holds(keys, CommentStart)) return ReadBackFault::KeyCode132;
  // The next record starts inside the window: a frame with its two-byte
  // pair, a mode with its 138; a last frame leaves fewer than 100 bytes.
  const std::size_t limit = !next ? LastFrameReach : next->frame ? WindowSize - 2 : WindowSize - 1;
  if (record.bytes.size() > limit) return ReadBackFault::TooLong;
  const std::string_view variablePart = std::string_view(record.bytes).substr(StateBlock::Size);
  if (HoldsFramePair(variablePart)) return ReadBackFault::FramePair;
  // The next frame's own pair ends this one, whatever the codes before it.
  if (next && next->frame) return std::nullopt;
  if (next && HoldsFramePair(std::string_view(next->bytes).substr(0, WindowSize - record.bytes.size())))
    return ReadBackFault::ModeInWindow;
  if (Holds(variablePart, ModeMarker)) return ReadBackFault::ModeByte;
  if (next) return std::nullopt;
  // The last frame ends at its first code 0: its comment's end, if it has one.
  if (!comment.empty() && !keys.empty()) return ReadBackFault::KeysAfterLastComment;
  if (Holds(keys, CommentEnd)) return ReadBackFault::ZeroInLastKeys;
  return std::nullopt;
}

// A mode block followed by a frame is recognised as the block it is only
// when the probes after both block sizes find the frame where it begins (a
// short block's long probe falls on the frame's state block). A mode block
// that ends the file is always recognised by the end tests.
bool ModeReadsBack(const SavedRecord& mode, const SavedRecord& frame, std::int64_t remaining) {
  const ModeScan scan = ScanMode(Bytes(std::string(mode.bytes) + std::string(frame.bytes)), remaining, 1);
  return scan.Kind != 0 && scan.NextPos == 1 + static_cast<std::int64_t>(mode.bytes.size());
}

}  // namespace

std::string UnreadableFrame::Message() const {
  const std::string frame = "Frame " + std::to_string(Frame);
  switch (Fault) {
    case ReadBackFault::CommentCode: return frame + " has code 0 or 132 in its comment";
    case ReadBackFault::KeyCode132: return frame + " has key code 132";
    case ReadBackFault::TooLong: return frame + " is too long to be read back";
    case ReadBackFault::FramePair: return frame + " holds codes that start a frame";
    case ReadBackFault::ModeByte: return frame + " holds code 138, which starts a mode";
    case ReadBackFault::ModeInWindow: return frame + " is too short for the mode after it";
    case ReadBackFault::KeysAfterLastComment: return frame + " is last: keys after its comment are lost";
    case ReadBackFault::ZeroInLastKeys: return frame + " is last: keys after a code 0 are lost";
    case ReadBackFault::ModeBefore: return "The mode before frame " + std::to_string(Frame) + " would not read back";
  }
  return frame + " would not read back";
}

std::optional<UnreadableFrame> ReadBackCheck(const FrameStore& store, const SavedDemo& saved) {
  const std::vector<SavedRecord>& records = saved.Records();
  auto remaining = static_cast<std::int64_t>(saved.Size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const SavedRecord& record = records[k];
    const SavedRecord* next = k + 1 < records.size() ? &records[k + 1] : nullptr;
    if (record.frame == 0 && next && next->frame && !ModeReadsBack(record, *next, remaining))
      return UnreadableFrame{next->frame, ReadBackFault::ModeBefore};
    if (record.frame != 0)
      if (const auto fault = FrameFault(store, record, next)) return UnreadableFrame{record.frame, *fault};
    remaining -= static_cast<std::int64_t>(record.bytes.size());
  }
  return std::nullopt;
}

}  // namespace korvane
