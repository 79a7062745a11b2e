// WriteDemoTo: the cuts, the bytes of every frame and mode, and the commit.
#include "engine/demo_save.h"

#include "engine/engine.h"

namespace korvane {

constexpr const char* SaveModule = "SaveDemo module";

void WriteDemoTo(const Engine& e, const std::string& title, const SaveAnswers& answers, SaveTargets& targets) {
  if (ResetImproperCuts(e.store)) e.report.Warn("Improper cuts specified, will save complete demo");
  ProgressLoop progress{title, "Frame"};
  WriteSavedDemo(
      e.store, answers,
      [&](std::string_view bytes) {
        e.report.Enter(SaveModule);
        targets.Write(bytes);
      },
      [&](int frame) {
        e.report.Progress(progress, static_cast<std::int16_t>(frame));
        e.report.Memory();
      });
  e.report.Enter(SaveModule);
  targets.Commit();
}

}  // namespace korvane
