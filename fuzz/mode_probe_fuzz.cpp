// The mode probe on arbitrary files, at the first byte and at a position the
// input chooses.
#include <cstdint>

#include "editor/demo/mode_check.h"
#include "format/mode_probe.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  fuzz::FuzzProgram f;
  f.WriteFile("PROBE.DEM", data, size);
  const int position = size > 0 ? 1 + data[0] * 4 : 1;
  fuzz::Survive([&] { ModeStats(f.p, 1, "PROBE.DEM", 1); });
  fuzz::Survive([&] { ModeStats(f.p, 1, "PROBE.DEM", position); });
  return 0;
}
