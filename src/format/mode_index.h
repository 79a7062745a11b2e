// The mode table indexed by frame: the elements that stand before each
// frame, in table order, so that the writer and the translator's panel
// commands find a frame's modes without scanning the whole table.
#pragma once

#include <vector>

#include "format/frame_store.h"

namespace korvane {

class ModesByFrame {
 public:
  // Elements 1 to ModeCount of the store's mode table.
  explicit ModesByFrame(const FrameStore& store);

  // The elements whose Frame is the given one, in table order; none for a
  // frame outside 0 to 2001.
  const std::vector<int>& At(int frame) const;
  // Enters an element added to the table for a frame (after those there).
  void Add(int frame, int element);

 private:
  std::vector<std::vector<int>> elements_;  // by frame, 0 to 2001
};

}  // namespace korvane
