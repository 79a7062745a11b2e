// LoadIntoStore stores the passes of the demo's scan in the frame store as
// the scan finds them.
#include "engine/demo_load.h"

#include "engine/engine.h"
#include "format/store_intake.h"

namespace korvane {
namespace {

// Message 3 comes before the frame store refuses frame 2001, message 1
// after it has taken the frame.
void StoreFrame(FrameStore& store, FrameScan&& frame, LoadChecks& checks) {
  if (frame.SecondByteWrong) checks.Message(LoadMessage(3));
  const bool nothingNext = frame.Next == NextRecord::None;
  StoreScannedFrame(store, std::move(frame));
  if (nothingNext) checks.Message(LoadMessage(1));
}

}  // namespace

void LoadIntoStore(const Engine& e, const std::string& demoName, DemoFile demo, LoadChecks& checks) {
  FrameStore& store = e.store;
  store.DemoName = demoName;
  store.ModeCount = 0;
  store.DemoLength = static_cast<float>(demo.length);
  store.CurrentFrame = 1;
  // The store keeps the bytes before any check can end the load; each pass
  // is scanned from them and stored as it is found.
  store.DemoBytes = std::move(demo.bytes);
  PassScanner scan(store.DemoBytes, demo.length);
  checks.CheckMode(scan.LeadingMode());
  ProgressLoop progress{"Loading " + demoName, "Frame"};
  while (scan.More()) {
    LoadPass pass = scan.Next();
    e.report.Progress(progress, store.CurrentFrame);
    switch (pass.Start) {
      case PassStart::Frame: StoreFrame(store, std::move(pass.FrameRead), checks); break;
      case PassStart::Mode:
        checks.CheckMode(pass.ModeRead);
        if (pass.LoadEnd) store.TrailingMode = true;
        break;
      case PassStart::Unknown: checks.Refuse(LoadMessage(2));
    }
  }
  store.FrameCount = static_cast<std::int16_t>(store.CurrentFrame - 1);
}

}  // namespace korvane
