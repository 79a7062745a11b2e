// korvane-dem check: the commands written as comments of a demo checked
// before they run, on the demo as the editor loads it (up to where the load
// stops) and the MACRO list beside it or given by --keys.
#pragma once

#include <optional>
#include <string>

#include "demtool/tool_constants.h"
#include "demtool/tool_streams.h"

namespace korvane {

// Writes the report to standard output, notes to standard error; fails
// with a ToolFailure of status CheckCannotRun.
int RunCheck(const std::string& input, const std::optional<std::string>& keys, StandardStreams& standard);

}  // namespace korvane
