// A Program for the benchmarks: a temporary working directory and null
// devices that answer every key with the space bar.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/null_devices.h"
#include "shell/program.h"

namespace korvane::bench {

class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~BenchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

struct BenchProgram {
  BenchDirectory dir;
  NullDevices devices{" "};
  Program p{devices.AsPlatform(), Files(dir.path())};
  BenchProgram() { p.shell.ProgramTitle = "KORVANE v 1.0"; }
};

}  // namespace korvane::bench
