// The index of the mode table by frame.
#include "format/mode_index.h"

namespace korvane {
namespace {

// A loaded mode stands before frames 1 to FrameCount + 1, a panel entry
// before a frame of the demo; frame 0 is where element 0 stands.
bool Indexed(int frame) { return frame >= 0 && frame <= FrameCapacity + 1; }

}  // namespace

ModesByFrame::ModesByFrame(const FrameStore& store) : elements_(FrameCapacity + 2) {
  for (int j = 1; j <= store.ModeCount(); ++j) Add(store.Mode(j).Frame, j);
}

const std::vector<int>& ModesByFrame::At(int frame) const {
  static const std::vector<int> none;
  return Indexed(frame) ? elements_[static_cast<std::size_t>(frame)] : none;
}

void ModesByFrame::Add(int frame, int element) {
  if (Indexed(frame)) elements_[static_cast<std::size_t>(frame)].push_back(element);
}

}  // namespace korvane
