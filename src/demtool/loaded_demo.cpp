// Playing the scan's passes into a frame store as LoadDemo does, without
// its screen and its messages.
#include "demtool/loaded_demo.h"

#include "format/store_intake.h"

namespace korvane {

LoadedDemo LoadFrames(const DemoScan& scan) {
  LoadedDemo demo;
  demo.summary = SummariseLoad(scan);
  FrameStore& store = demo.store;
  store.CurrentFrame = 1;
  if (!scan.LeadingMode.Unrecognised()) {
    EnterScannedMode(store, scan.LeadingMode);
    for (const LoadPass& pass : scan.Passes) {
      if (!RunEndAt(pass).empty()) break;
      if (pass.Start == PassStart::Frame) {
        StoreScannedFrame(store, FrameScan(pass.FrameRead));
      } else {
        EnterScannedMode(store, pass.ModeRead);
        if (pass.LoadEnd) store.TrailingMode = true;
      }
    }
  }
  store.FrameCount = static_cast<std::int16_t>(store.CurrentFrame - 1);
  demo.starts.assign(1, 0.0);
  for (int i = 1; i <= store.FrameCount; ++i) demo.starts.push_back(demo.starts.back() + store.Record(i).Seconds);
  return demo;
}

}  // namespace korvane
