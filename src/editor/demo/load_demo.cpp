// LoadDemo plays the passes of the demo's scan into the frame store.
#include "editor/demo/load_demo.h"

#include "editor/demo/mode_check.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "format/demo_scan.h"
#include "format/store_intake.h"

namespace korvane {
namespace {

void PrintMessage(Program& p, const std::string& message) {
  p.screen.Print(message);
  p.screen.NewLine();
}

// Message 3 comes before the frame store refuses frame 2001, message 1
// after it has taken the frame.
void StoreFrame(Program& p, const FrameScan& frame) {
  if (frame.SecondByteWrong) PrintMessage(p, LoadMessage(3));
  StoreScannedFrame(p.store, frame);
  if (frame.Next == NextRecord::None) PrintMessage(p, LoadMessage(1));
}

}  // namespace

void LoadDemo(Program& p, const std::string& demoName) {
  p.shell.ModuleName = "LoadDemo module";
  FrameStore& store = p.store;
  store.DemoName = demoName;
  store.ModeCount = 0;
  DemoFile demo = OpenDemo(p.files, demoName);
  store.DemoLength = static_cast<float>(demo.length);
  store.CurrentFrame = 1;
  const DemoScan scan = ScanDemo(demo);
  store.DemoBytes = std::move(demo.bytes);
  ModeCheck(p, scan.LeadingMode);
  const std::string title = "Loading " + demoName;
  for (const LoadPass& pass : scan.Passes) {
    PrintFrame(p, title, "Frame", store.CurrentFrame);
    switch (pass.Start) {
      case PassStart::Frame: StoreFrame(p, pass.FrameRead); break;
      case PassStart::Mode:
        ModeCheck(p, pass.ModeRead);
        if (pass.LoadEnd) store.TrailingMode = true;
        break;
      case PassStart::Unknown: AbortRun(p, LoadMessage(2));
    }
  }
  store.FrameCount = static_cast<std::int16_t>(store.CurrentFrame - 1);
  p.screen.Clear();
}

}  // namespace korvane
