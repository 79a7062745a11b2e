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

// One option or argument of a command as its --help lists it.
struct OptionHelp {
  std::vector<std::string> names;  // "-o", "--output"; the name of an argument: "FILE"
  std::string value;               // the name of its value, "TEXT"; "" for a flag or an argument
  std::string description;
  bool argument = false;
};

// A command as its --help tells it, for the manual page.
struct CommandHelp {
  std::string name;
  std::string summary;
  bool outputRequired = false;  // -o must be given
  std::vector<OptionHelp> options;  // in the order of its --help, without --help itself
};

// Every command, in the order of the commands' list.
std::vector<CommandHelp> CommandHelps();

}  // namespace korvane
