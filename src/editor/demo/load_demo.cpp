// LoadDemo plays the passes of the demo's scan into the frame store.
#include "editor/demo/load_demo.h"

#include "editor/demo/mode_check.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "engine/demo_load.h"
#include "format/demo_scan.h"

namespace korvane {
namespace {

// The mode check box, and the numbered messages printed at the cursor.
class ScreenLoadChecks final : public LoadChecks {
 public:
  explicit ScreenLoadChecks(Program& p) : p_(p) {}
  void CheckMode(const ModeScan& mode) override { ModeCheck(p_, mode); }
  void Message(const std::string& message) override {
    p_.screen.Print(message);
    p_.screen.NewLine();
  }
  [[noreturn]] void Refuse(const std::string& message) override { AbortRun(p_, message); }

 private:
  Program& p_;
};

}  // namespace

void LoadDemo(Program& p, const std::string& demoName) {
  p.shell.ModuleName = "LoadDemo module";
  p.store.DemoName = demoName;
  p.store.ModeCount = 0;
  ScreenLoadChecks checks(p);
  LoadIntoStore(EngineOf(p), demoName, OpenDemo(p.files, demoName), checks);
  p.screen.Clear();
}

}  // namespace korvane
