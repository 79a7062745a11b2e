// The info report on a demo file: what the editor's loader makes of it, in
// the terms of the status report and the loader's own messages.
#pragma once

#include <cstdint>
#include <string>

#include "demtool/load_summary.h"

namespace korvane {

// How many of the most used key codes the report names.
inline constexpr int MostUsedKeys = 5;

// The report for the named file of the given length, one "Label: value"
// line each.
std::string InfoReport(const std::string& name, std::int64_t length, const LoadSummary& summary);

}  // namespace korvane
