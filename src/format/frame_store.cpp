// Bounds-checked access to the frame store.
#include "format/frame_store.h"

#include "base/errors.h"

namespace korvane {

FrameStore::FrameStore() : frames_(FrameCapacity), modes_(12) {}

namespace {

std::size_t Index(int frame) {
  if (frame < 1 || frame > FrameCapacity) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  return static_cast<std::size_t>(frame - 1);
}

}  // namespace

FrameStore::Frame& FrameStore::Slot(int frame) { return frames_[Index(frame)]; }
const FrameStore::Frame& FrameStore::Slot(int frame) const { return frames_[Index(frame)]; }

FrameRecord& FrameStore::Record(int frame) { return Slot(frame).record; }
std::string& FrameStore::FrameKeys(int frame) { return Slot(frame).keys; }
std::string& FrameStore::FrameComment(int frame) { return Slot(frame).comment; }
const FrameRecord& FrameStore::Record(int frame) const { return Slot(frame).record; }
const std::string& FrameStore::FrameKeys(int frame) const { return Slot(frame).keys; }
const std::string& FrameStore::FrameComment(int frame) const { return Slot(frame).comment; }

ModeEntry& FrameStore::Mode(int element) {
  if (element < 0) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  if (static_cast<std::size_t>(element) >= modes_.size()) modes_.resize(element + 1);
  return modes_[static_cast<std::size_t>(element)];
}

const ModeEntry& FrameStore::Mode(int element) const {
  static const ModeEntry unused{};
  if (element < 0) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  if (static_cast<std::size_t>(element) >= modes_.size()) return unused;
  return modes_[static_cast<std::size_t>(element)];
}

void CutWholeDemo(FrameStore& store) {
  store.CutFrom = 1;
  store.CutTo = store.FrameCount;
}

}  // namespace korvane
