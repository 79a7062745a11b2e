// A progress box stepped on the real terminal, for a child of a
// PseudoTerminal: the real presenter, the real progress box. A pause longer
// than a picture shows every step. Only programs that link the terminal
// include it.
#pragma once

#include <chrono>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "platform/terminal.h"
#include "support/null_devices.h"

namespace korvane::test {

// "Loading BIG.DEM", frames 1 to the last, with the pause after each step.
inline void StepProgressBox(const std::filesystem::path& directory, std::int16_t last,
                            std::chrono::milliseconds pause) {
  std::setlocale(LC_ALL, "");
  Terminal terminal;
  NullDevices devices;
  Program p(Platform{terminal, terminal, devices, devices}, Files(directory));
  for (std::int16_t frame = 1; frame <= last; ++frame) {
    PrintFrame(p, "Loading BIG.DEM", "Frame", frame);
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace korvane::test
