// LoadIntoStore stores the passes of the demo's scan in the frame store as
// the scan finds them.
#include "engine/demo_load.h"

#include "engine/engine.h"
#include "format/save_mark.h"

namespace korvane {
namespace {

// The mode check; false when it refuses the mode and the load stops.
bool CheckMode(FrameStore& store, const ModeScan& mode, bool endsDemo, LoadReport& report) {
  report.CheckMode();
  if (mode.Unrecognised()) {
    report.Refuse({LoadRefusal::UnknownMode, mode.FilePos, std::string(UnknownModeMessage)});
    return false;
  }
  if (mode.Found) store.EnterMode(mode.Kind, mode.Length, static_cast<std::int32_t>(mode.FilePos), endsDemo);
  report.ModeChecked();
  return true;
}

// Message 3 comes before the store refuses frame 2001, message 1 after it
// has taken the frame; false when the frame is refused.
bool TakeFrame(FrameStore& store, const LoadPass& pass, LoadReport& report) {
  const FrameScan& frame = pass.FrameRead;
  if (frame.SecondByteWrong) report.Message({pass.Frame, pass.ReadPos, LoadMessage(3)});
  if (store.FrameCount() == FrameCapacity) {
    report.Refuse({LoadRefusal::TooManyFrames, pass.ReadPos, TooManyFramesMessage});
    return false;
  }
  store.TakeFrame(frame.Record, VariablePartOf(store.DemoBytes(), pass),
                  RecogniseSaveMark(frame.BlockBytes(), SaveMarkBase));
  if (frame.Next == NextRecord::None) report.Message({pass.Frame, pass.ReadPos, LoadMessage(1)});
  return true;
}

// The passes up to the end of the demo, or up to a refusal.
void TakePasses(const Engine& e, PassScanner& scan, const std::string& demoName, LoadReport& report) {
  FrameStore& store = e.store;
  ProgressLoop progress{"Loading " + demoName, "Frame"};
  while (scan.More()) {
    const LoadPass& pass = scan.Next();
    e.report.Progress(progress, static_cast<std::int16_t>(store.FrameCount() + 1));
    switch (pass.Start) {
      case PassStart::Frame:
        if (!TakeFrame(store, pass, report)) return;
        break;
      case PassStart::Mode:
        if (!CheckMode(store, pass.ModeRead, pass.LoadEnd, report)) return;
        break;
      case PassStart::Unknown:
        report.Refuse({LoadRefusal::UnknownRecord, pass.ReadPos, LoadMessage(2)});
        return;
    }
  }
}

}  // namespace

void LoadIntoStore(const Engine& e, const std::string& demoName, DemoFile demo, LoadReport& report) {
  FrameStore& store = e.store;
  // The store keeps the bytes before any check can end the load; each pass
  // is scanned from them and stored as it is found.
  store.StartLoad(demoName, std::move(demo.bytes), demo.length);
  PassScanner scan(store.DemoBytes(), demo.length);
  if (CheckMode(store, scan.LeadingMode(), false, report)) TakePasses(e, scan, demoName, report);
  store.FinishLoad();
}

}  // namespace korvane
