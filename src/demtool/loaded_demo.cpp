// The engine's load with a face that keeps the loader's messages and its
// refusal instead of showing them.
#include "demtool/loaded_demo.h"

#include <optional>

#include "engine/engine.h"
#include "engine/history.h"
#include "format/frame_times.h"

namespace korvane {
namespace {

// Refuse returns here instead of throwing, so after a refusal LoadedDemoOf can still sum up what
// the store holds.
class KeptLoadReport final : public LoadReport {
 public:
  void CheckMode() override {}
  void ModeChecked() override {}
  void Message(const LoadNotice& notice) override { notices.push_back(notice); }
  void Refuse(const LoadRefusal& refused) override { refusal = refused; }

  std::vector<LoadNotice> notices;
  std::optional<LoadRefusal> refusal;
};

}  // namespace

LoadedDemo LoadedDemoOf(const DemoFile& demo) {
  LoadedDemo loaded;
  const MacroList noMacros;
  CommandState commands;
  QuietReport quiet;
  History history;
  KeptLoadReport report;
  LoadIntoStore(Engine{loaded.store, noMacros, commands, quiet, history}, "", demo, report);
  // Only after the load, since the summary reads the filled store and takes the notices out of the
  // report.
  loaded.summary = SummariseLoad(loaded.store, std::move(report.notices), report.refusal);
  const FrameTimes times(loaded.store);
  loaded.starts.reserve(static_cast<std::size_t>(loaded.store.FrameCount()) + 1);
  // One entry more than there are frames: 3 frames give 4 starts, the last being the total. An
  // empty demo still gets one, which TotalSeconds needs.
  for (int i = 1; i <= loaded.store.FrameCount() + 1; ++i) loaded.starts.push_back(static_cast<double>(times.Start(i)));
  return loaded;
}

}  // namespace korvane
