// Bounds-checked access to the frame store.
#include "format/frame_store.h"

#include "base/errors.h"

namespace korvane {

FrameStore::FrameStore()
    : records_(FrameCapacity), keys_(FrameCapacity), comments_(FrameCapacity), modes_(12) {}

std::size_t FrameStore::Slot(int frame) {
  if (frame < 1 || frame > FrameCapacity) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
  return static_cast<std::size_t>(frame - 1);
}

FrameRecord& FrameStore::Record(int frame) { return records_[Slot(frame)]; }
std::string& FrameStore::FrameKeys(int frame) { return keys_[Slot(frame)]; }
std::string& FrameStore::FrameComment(int frame) { return comments_[Slot(frame)]; }
const FrameRecord& FrameStore::Record(int frame) const { return records_[Slot(frame)]; }
const std::string& FrameStore::FrameKeys(int frame) const { return keys_[Slot(frame)]; }
const std::string& FrameStore::FrameComment(int frame) const { return comments_[Slot(frame)]; }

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

}  // namespace korvane
