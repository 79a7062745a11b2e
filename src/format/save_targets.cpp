// The output demo and its startup copy, written in step.
#include "format/save_targets.h"

#include "base/text_helpers.h"
#include "platform/stop_signals.h"

namespace korvane {

namespace {

// An output name that differs from the startup demo's only in letter case
// names the same file, also before it exists: it is written once, as the
// startup demo.
bool IsStartupDemo(const std::string& outputName) { return UpperCase(outputName) == UpperCase(StartupDemoName); }

}  // namespace

SaveTargets::SaveTargets(const Files& files, const std::string& outputName, bool startupCopy)
    : output_(files, startupCopy && IsStartupDemo(outputName) ? StartupDemoName : outputName) {
  if (startupCopy && !IsStartupDemo(outputName)) startup_.emplace(files, StartupDemoName);
}

SaveTargets::SaveTargets(OutputFile output, const std::string& outputName, const Files& startupFiles,
                         bool startupCopy)
    : output_(std::move(output)) {
  if (startupCopy && !IsStartupDemo(outputName)) startup_.emplace(startupFiles, StartupDemoName);
}

void SaveTargets::Write(std::string_view bytes) {
  output_.Write(bytes);
  if (startup_) startup_->Write(bytes);
}

void SaveTargets::Commit() {
  // A stop signal during the final syncs and renames waits for them: the
  // save completes, and the run then ends as stopped.
  const StopsHeld held;
  output_.Flush();
  if (startup_) startup_->Flush();
  output_.Commit();
  if (startup_) startup_->Commit();
}

}  // namespace korvane
