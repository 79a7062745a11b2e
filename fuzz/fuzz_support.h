// A Program for the fuzz targets: a temporary working directory and devices
// that end the run as soon as a key is asked for.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "platform/screen.h"
#include "support/null_devices.h"
#include "support/temporary_directory.h"

namespace korvane::fuzz {

// One directory for the whole fuzzing process, emptied for every input.
inline const std::filesystem::path& FuzzDirectory() {
  static const TemporaryDirectory dir;
  return dir.path();
}

struct FuzzProgram {
  NullDevices devices;
  Program p;
  explicit FuzzProgram(std::string answer = "")
      : devices(std::move(answer)), p(devices.AsPlatform(), Files(FuzzDirectory())) {
    for (const auto& entry : std::filesystem::directory_iterator(FuzzDirectory()))
      std::filesystem::remove_all(entry.path());
    p.shell.ProgramTitle = "KORVANE v 1.0";
    p.shell.ModuleName = "Main module";
  }
  void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(FuzzDirectory() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
};

// Runs one step; the ends a run may take for bad input are normal outcomes.
template <typename F>
void Survive(F&& step) {
  try {
    step();
  } catch (const ErrorCode&) {
  } catch (const ProgramEnded&) {
  } catch (const NoMoreKeys&) {
  }
}

}  // namespace korvane::fuzz
