// Frames and modes of a scan as the frame store takes them.
#include "format/store_intake.h"

#include "base/numbers.h"
#include "format/save_mark.h"

namespace korvane {

void StoreScannedFrame(FrameStore& store, FrameScan&& frame) {
  switch (RecogniseSaveMark(frame.BlockBytes(), store.MarkBase)) {
    case SaveMark::Motion: ++store.MotionMarkCount; break;
    case SaveMark::Plain: ++store.PlainMarkCount; break;
    case SaveMark::None: break;
  }
  const int i = store.CurrentFrame;
  store.Record(i) = frame.Record;
  std::string& comment = frame.Part.comment;
  // Counted before the blanks are stripped, so a comment of three blanks adds one here yet is
  // stored empty.
  if (!comment.empty()) store.CommentCount = Wrap16(store.CommentCount + 1);
  // The size has to be taken before the next line moves the key text away.
  store.KeyTotal = Wrap16(store.KeyTotal + static_cast<std::int64_t>(frame.Part.keys.size()));
  store.FrameKeys(i) = std::move(frame.Part.keys);
  // The comment is kept without its leading blanks.
  comment.erase(0, comment.find_first_not_of(' '));
  store.FrameComment(i) = std::move(comment);
  ++store.CurrentFrame;
}

void EnterScannedMode(FrameStore& store, const ModeScan& mode) {
  if (!mode.Found) return;
  // Raised first, so the new entry's element is the new count: after 4 modes, the fifth fills
  // element 5.
  ++store.ModeCount;
  ModeEntry& entry = store.Mode(store.ModeCount);
  entry.FilePos = static_cast<std::int32_t>(mode.FilePos);
  // The next frame to be stored; modes in a row share its number until StoreScannedFrame raises
  // it.
  entry.Frame = store.CurrentFrame;
  entry.Kind = mode.Kind;
  entry.Length = mode.Length;
}

}  // namespace korvane
