// The manual page korvane-dem(1), made from the commands' own help and a
// hand-written source: the source says what each command is for, what its
// exit statuses are and all the rest of the page; the synopsis and every
// command's options come from the parser, so that the page names every
// command and option the help does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demtool/command_line.h"

namespace korvane {

// The lines of the source that the page is made from, each a troff comment:
// the synopsis, then one block of text for each command up to the next
// block or the end of the commands, where the commands the source has no
// block for follow with their summary.
inline constexpr std::string_view SynopsisLine = ".\\\" @synopsis";
inline constexpr std::string_view CommandLine = ".\\\" @command ";
inline constexpr std::string_view CommandsEndLine = ".\\\" @commands-end";

// A fault in the source: an unknown command, a block twice, a line missing.
struct ManualError {
  std::string message;
};

// The page from the source and the commands; throws ManualError.
std::string ManualPage(std::string_view source, const std::vector<CommandHelp>& commands);

// The commands the source has a block for.
std::vector<std::string> DescribedCommands(std::string_view source);

}  // namespace korvane
