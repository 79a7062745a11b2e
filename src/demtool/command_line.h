// The korvane-dem command line: one command line run on the standard
// streams the caller gives.
#pragma once

#include <string>
#include <vector>

#include "demtool/tool_streams.h"

namespace korvane {

// Runs one command line (without the program name) and returns its exit
// status; messages go to standard error prefixed "korvane-dem: ".
int RunDemTool(const std::vector<std::string>& args, const ToolStreams& streams = {});

}  // namespace korvane
