// The output demo and its startup copy, written in step.
#include "format/save_targets.h"

namespace korvane {

SaveTargets::SaveTargets(const Files& files, const std::string& outputName, bool startupCopy)
    : output_(files, outputName) {
  if (startupCopy) startup_.emplace(files, StartupDemoName);
}

SaveTargets::SaveTargets(const std::filesystem::path& output, bool startupCopy) : output_(output) {
  if (startupCopy) startup_.emplace(output.parent_path() / StartupDemoName);
}

void SaveTargets::Write(std::string_view bytes) {
  output_.Write(bytes);
  if (startup_) startup_->Write(bytes);
}

void SaveTargets::Commit() {
  output_.Flush();
  if (startup_) startup_->Flush();
  output_.Commit();
  if (startup_) startup_->Commit();
}

}  // namespace korvane
