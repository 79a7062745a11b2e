// A demo loaded as the editor loads it, without a screen and up to where
// the load stops: the frame store, the start time of every frame, and the
// summary of the load, for the report, the picture and the table of a demo.
#pragma once

#include <vector>

#include "demtool/load_summary.h"
#include "format/demo_scan.h"
#include "format/frame_store.h"

namespace korvane {

struct LoadedDemo {
  FrameStore store;            // frames 1 to FrameCount, modes 1 to ModeCount
  std::vector<double> starts;  // seconds from the start of the demo to frame i, at i - 1; the total at FrameCount
  LoadSummary summary;
};

LoadedDemo LoadedDemoOf(const DemoFile& demo);

// The seconds at which frame i (1 to FrameCount) starts.
inline double StartOf(const LoadedDemo& demo, int frame) { return demo.starts[static_cast<std::size_t>(frame - 1)]; }
inline double TotalSeconds(const LoadedDemo& demo) { return demo.starts.back(); }

}  // namespace korvane
