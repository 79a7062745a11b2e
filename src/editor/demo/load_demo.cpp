// LoadDemo: the engine's load with the mode check box and the loader's
// numbered messages on the screen.
#include "editor/demo/load_demo.h"

#include "base/errors.h"
#include "editor/demo/mode_check.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "engine/demo_load.h"
#include "format/demo_scan.h"

namespace korvane {
namespace {

// The mode check box, the numbered messages printed at the cursor, and the
// refusals that end the run: the loader's own message, or error 9 for the
// frame after the 2000th.
class ScreenLoadReport final : public LoadReport {
 public:
  explicit ScreenLoadReport(Program& p) : p_(p) {}
  void CheckMode() override { ModeCheck(p_); }
  void ModeChecked() override { ShowModeCheck(p_); }
  void Message(const LoadNotice& notice) override {
    p_.screen.Print(notice.Message);
    p_.screen.NewLine();
  }
  void Refuse(const LoadRefusal& refusal) override {
    if (refusal.kind == LoadRefusal::TooManyFrames) throw ErrorCode(ErrorNumber::SubscriptOutOfRange);
    AbortRun(p_, refusal.Message);
  }

 private:
  Program& p_;
};

}  // namespace

void LoadDemo(Program& p, const std::string& demoName) {
  p.shell.ModuleName = "LoadDemo module";
  ScreenLoadReport report(p);
  LoadIntoStore(EngineOf(p), demoName, OpenDemo(p.files, demoName), report);
  p.screen.Clear();
}

}  // namespace korvane
