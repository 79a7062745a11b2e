// korvane-dem splice: the splicing utility's plan from two files (a mode
// file or demo, then a demo), its proposal on standard error and the same
// bytes the utility writes.
#pragma once

#include <string>

#include "demtool/tool_streams.h"

namespace korvane {

struct SpliceOptions {
  std::string second;
  bool modeOnly = false;
  bool force = false;
};

// Runs splice to the output ("-" for standard output); the proposal and
// notes go to standard error, a refusal or failure is a ToolFailure and
// writes nothing.
int RunSplice(const std::string& first, const std::string& output, const SpliceOptions& options,
              StandardStreams& standard);

}  // namespace korvane
