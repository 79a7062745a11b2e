// The info report on a demo file: what the editor's loader makes of it, in
// the terms of the status report and the loader's own messages.
#pragma once

#include <cstdint>
#include <string>

#include "demtool/load_summary.h"

namespace korvane {

// How many of the most used key codes the report names.
inline constexpr int MostUsedKeys = 5;

// The size of a demo file: its length, or for a stream that goes on past
// the loader's reach, more than the reach.
struct DemoSize {
  std::int64_t length = 0;
  bool pastReach = false;
};

// The report for the named file of the given size, one "Label: value"
// line each.
std::string InfoReport(const std::string& name, DemoSize size, const LoadSummary& summary);

}  // namespace korvane
