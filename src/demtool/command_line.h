// The korvane-dem command line: the info, dump, build, plot, export, edit
// and splice commands, their options, messages and exit statuses, on
// streams the caller gives.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The name of standard input as an input, and of standard output after -o.
inline constexpr std::string_view StandardStream = "-";

// Exit statuses.
constexpr int ToolSuccess = 0;
constexpr int ToolBadInput = 1;  // unreadable file, malformed text, failed write, info on a refused demo
constexpr int ToolBadUsage = 2;  // unknown command or option, missing or extra argument

// What every message of the tool begins with.
inline constexpr const char* ToolPrefix = "korvane-dem: ";

struct ToolStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false;  // build writes its bytes to standard output only when it is not a terminal
};

// Runs one command line (without the program name) and returns its exit
// status; messages go to the error stream prefixed "korvane-dem: ".
int RunDemTool(const std::vector<std::string>& args, ToolStreams streams);

// The text of --help.
extern const char* const DemToolHelp;

}  // namespace korvane
