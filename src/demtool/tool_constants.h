// What every part of korvane-dem shares: its exit statuses, the name "-"
// of the standard streams and the prefix of its messages.
#pragma once

#include <string_view>

namespace korvane {

// The name of standard input as an input, and of standard output after -o.
inline constexpr std::string_view StandardStream = "-";

// Exit statuses.
constexpr int ToolSuccess = 0;
constexpr int ToolBadInput = 1;  // unreadable file, malformed text, failed write, info on a refused demo
constexpr int ToolBadUsage = 2;  // unknown command or option, missing or extra argument
// diff, as diff has them: 0 the same, 1 they differ, 2 trouble of any kind.
constexpr int DiffDiffers = 1;
constexpr int DiffTrouble = 2;
// check: 0 no problem, 1 problems found, 2 a usage or file error.
constexpr int CheckClean = 0;
constexpr int CheckFoundProblems = 1;
constexpr int CheckCannotRun = 2;

// What every message of the tool begins with.
inline constexpr std::string_view ToolPrefix = "korvane-dem: ";

}  // namespace korvane
