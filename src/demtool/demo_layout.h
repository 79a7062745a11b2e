// The layout of a demo file's bytes as the loader's scan sees them: one
// segment per mode record and frame record, and the bytes the loader passes
// over or never reaches. The segments cover every byte of the file once, in
// file order, whatever the file holds.
#pragma once

#include <cstdint>
#include <vector>

#include "format/demo_scan.h"

namespace korvane {

enum class SegmentRole {
  Mode,              // a recognised mode record, with its joint byte
  Frame,             // a frame record of at least its 20-byte state block
  ShortFrame,        // a last frame that the end of the file cuts inside its state block
  BeforeFirstFrame,  // passed over by the search for the first frame
  AfterLastFrame,    // after the last frame's closing 0: never read
  Rest,              // from where the load is refused, or reads back over bytes already laid out
};

struct Segment {
  SegmentRole Role = SegmentRole::Rest;
  std::int64_t Begin = 0;          // 1-based position of the first byte
  std::int64_t End = 0;            // position after the last byte
  const LoadPass* Pass = nullptr;  // Frame and ShortFrame; the pass the layout stops at for Rest (or none)
  int ModeNumber = 0;              // Mode: its element in the mode table
  int Frame = 0;                   // Mode: the frame it stands before
  ModeScan ModeRead;               // Mode
};

// The segments of the scan of a demo, which must be the scan of that demo:
// the segments point into it. A refused load stops at the scan's last pass
// (or, with none, at its leading mode).
std::vector<Segment> LayOutDemo(const DemoFile& demo, const DemoScan& scan, bool refused);

}  // namespace korvane
