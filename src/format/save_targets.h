// The files a save writes, the output and for a startup copy "fs4.dem",
// in step: both replace their targets only once both are complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvane {

inline const std::string StartupDemoName = "fs4.dem";

class SaveTargets {
 public:
  SaveTargets(const Files& files, const std::string& outputName, bool startupCopy);
  // An output already open under the name given, and the startup copy in
  // the directory given.
  SaveTargets(OutputFile output, const std::string& outputName, const Files& startupFiles, bool startupCopy);

  void Write(std::string_view bytes);
  // Both files are complete on disk before either replaces its target; a
  // stop signal meanwhile is held until both have.
  void Commit();

 private:
  OutputFile output_;
  std::optional<AtomicFile> startup_;
};

}  // namespace korvane
