// Frames and modes of a scan as the frame store takes them.
#include "format/store_intake.h"

#include "base/numbers.h"
#include "format/save_mark.h"

namespace korvane {

void StoreScannedFrame(FrameStore& store, const FrameScan& frame) {
  switch (RecogniseSaveMark(frame.Block, store.MarkBase)) {
    case SaveMark::Motion: ++store.MotionMarkCount; break;
    case SaveMark::Plain: ++store.PlainMarkCount; break;
    case SaveMark::None: break;
  }
  const int i = store.CurrentFrame;
  store.Record(i) = frame.Record;
  const std::string& comment = frame.Part.comment;
  store.FrameKeys(i) = frame.Part.keys;
  const std::size_t text = comment.find_first_not_of(' ');
  store.FrameComment(i) = text == std::string::npos ? std::string() : comment.substr(text);
  if (!comment.empty()) store.CommentCount = Wrap16(store.CommentCount + 1);
  store.KeyTotal = Wrap16(store.KeyTotal + static_cast<std::int64_t>(frame.Part.keys.size()));
  ++store.CurrentFrame;
}

void EnterScannedMode(FrameStore& store, const ModeScan& mode) {
  if (!mode.Found) return;
  ++store.ModeCount;
  ModeEntry& entry = store.Mode(store.ModeCount);
  entry.FilePos = static_cast<std::int32_t>(mode.FilePos);
  entry.Frame = store.CurrentFrame;
  entry.Kind = mode.Kind;
  entry.Length = mode.Length;
}

}  // namespace korvane
