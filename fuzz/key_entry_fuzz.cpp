// Arbitrary bytes as a typed key-series line: the series holds at most one
// code per comma-separated field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/frame_changes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string series = korvane::ParseKeySeries(line);
  const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
  if (series.size() > fields) std::abort();
  // A line without a comma is one field, and an empty one is the code 0.
  if (line.empty() && series != std::string(1, '\0')) std::abort();
  return 0;
}
