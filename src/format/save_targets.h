// The files a save writes: the output demo and, for a startup copy, the
// host's "fs4.dem", which receives the same bytes. Both are written beside
// their targets and replace them only once every byte of both is written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvane {

inline const std::string StartupDemoName = "fs4.dem";

class SaveTargets {
 public:
  SaveTargets(const Files& files, const std::string& outputName, bool startupCopy);
  // An output given by its exact path; the startup copy goes beside it.
  SaveTargets(const std::filesystem::path& output, bool startupCopy);

  void Write(std::string_view bytes);
  // Both files are complete on disk before either replaces its target.
  void Commit();

 private:
  AtomicFile output_;
  std::optional<AtomicFile> startup_;
};

}  // namespace korvane
