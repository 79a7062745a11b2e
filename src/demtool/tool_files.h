// What edit and splice share: the files they read by the path the shell
// gives (the name found in any letter case, as the editor finds it), failures
// in the editor's words, and how a failure ends them.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "base/errors.h"
#include "demtool/command_line.h"
#include "platform/files.h"

namespace korvane {

// The directory a path names its file in: "." for a bare file name.
std::filesystem::path DirectoryOf(const std::filesystem::path& path);

// The files of the directory the path names its file in.
Files FilesBeside(const std::filesystem::path& path);

// The whole file, read as the editor reads its inputs: a missing one fails
// with 53, one that is not a regular file with 75, one longer than the
// limit with 7.
Bytes ReadFileAt(const std::filesystem::path& path, std::int64_t limit);

// A failure in the editor's words and where it happened: "error 62: input
// past end of file in the comment list LIST.BRD".
std::string ErrorText(int code, const std::string& where);

// A refusal or failure of edit or splice: nothing is written.
struct CommandFailure {
  std::string message;
};

// Runs the command; a failure is told on err and gives status 1.
template <typename Command>
int RunCommand(std::ostream& err, Command&& command) {
  try {
    return command();
  } catch (const CommandFailure& failure) {
    err << ToolPrefix << failure.message << "\n";
  } catch (const ErrorCode& error) {
    // A file operation that no part of the command names.
    err << ToolPrefix << "error " << error.code() << ": " << ErrorWords(error.code()) << "\n";
  }
  return ToolBadInput;
}

}  // namespace korvane
