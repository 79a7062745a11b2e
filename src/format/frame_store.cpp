// Bounds-checked access to the frame store, and the load's intake.
#include "format/frame_store.h"

#include "base/errors.h"
#include "base/numbers.h"

namespace korvane {

// Holds one demo as 2000 fixed frame slots and a mode table that grows on demand. A load calls
// StartLoad, then TakeFrame and EnterMode in file order, then FinishLoad; the order matters
// because frameCount_ picks the next slot and the frame a mode stands before. Frame numbers
// outside 1 to 2000 throw, while a mode past the table reads as zeros.
FrameStore::FrameStore() : frames_(FrameCapacity), modes_(12) {}

namespace {

std::size_t Index(int frame) {
  if (frame < 1 || frame > FrameCapacity) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  return static_cast<std::size_t>(frame - 1);
}

}  // namespace

FrameStore::Frame& FrameStore::Slot(int frame) { return frames_[Index(frame)]; }
const FrameStore::Frame& FrameStore::Slot(int frame) const { return frames_[Index(frame)]; }

const FrameRecord& FrameStore::Record(int frame) const { return Slot(frame).record; }
const std::string& FrameStore::FrameKeys(int frame) const { return Slot(frame).keys; }
const std::string& FrameStore::FrameComment(int frame) const { return Slot(frame).comment; }

ModeEntry& FrameStore::ModeSlot(int element) {
  if (element < 0) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  // Growing can move the table, so references to entries taken earlier may dangle afterwards.
  if (static_cast<std::size_t>(element) >= modes_.size()) modes_.resize(element + 1);
  return modes_[static_cast<std::size_t>(element)];
}

const ModeEntry& FrameStore::Mode(int element) const {
  static const ModeEntry unused{};
  if (element < 0) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  if (static_cast<std::size_t>(element) >= modes_.size()) return unused;
  return modes_[static_cast<std::size_t>(element)];
}

void FrameStore::StartLoad(std::string demoName, Bytes demoBytes, std::int64_t demoLength) {
  demoName_ = std::move(demoName);
  demoBytes_ = std::move(demoBytes);
  demoLength_ = static_cast<float>(demoLength);
}

void FrameStore::TakeFrame(const FrameRecord& record, std::string keys, std::string comment, SaveMark mark) {
  // Looked up before anything is counted, so a 2001st frame throws with the totals unchanged.
  Frame& frame = Slot(frameCount_ + 1);
  if (mark == SaveMark::Motion) ++motionMarkCount_;
  if (mark == SaveMark::Plain) ++plainMarkCount_;
  frame.record = record;
  // Tested before the blanks go: a comment of blanks alone is counted, yet ends up stored empty.
  if (!comment.empty()) commentCount_ = Wrap16(commentCount_ + 1);
  keyTotal_ = Wrap16(keyTotal_ + static_cast<std::int64_t>(keys.size()));
  frame.keys = std::move(keys);
  comment.erase(0, comment.find_first_not_of(' '));
  frame.comment = std::move(comment);
  ++frameCount_;
}

const ModeEntry& FrameStore::EnterMode(std::int16_t kind, std::int16_t length, std::int32_t filePos, bool endsDemo) {
  ModeEntry& entry = ModeSlot(++state_.ModeCount);
  // After 3 frames a mode gets Frame 4, even when no fourth frame follows.
  entry = ModeEntry{kind, static_cast<std::int16_t>(frameCount_ + 1), length, filePos};
  if (endsDemo) trailingMode_ = true;
  return entry;
}

void FrameStore::FinishLoad() {
  state_.CutFrom = 1;
  // Without frames the range runs from 1 to 0.
  state_.CutTo = frameCount_;
}

}  // namespace korvane
