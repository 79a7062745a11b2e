// What the commands share: the files they read by the path the shell gives
// (the name found in any letter case, as the editor finds it), the MACRO
// list beside a demo, and failures in the editor's words.
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>
#include <string>

#include "base/errors.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"
#include "format/macro_list.h"
#include "platform/files.h"

namespace korvane {

// The whole file, read as the editor reads its inputs: a missing one fails
// with 53, one that is not a regular file with 75, one longer than the
// limit with 7.
Bytes ReadFileAt(const std::filesystem::path& path, std::int64_t limit);

// The MACRO list file (KORVANE.KEY) in the directory of a demo, found in
// any letter case as the editor finds it in the directory it works in;
// none when there is no such file.
std::optional<std::filesystem::path> MacroListBeside(const std::filesystem::path& demo);
// The MACRO commands of a list file.
MacroList MacroListAt(const std::filesystem::path& list);

// A failure in the editor's words and where it happened: "error 62: input
// past end of file in the comment list LIST.BRD".
std::string ErrorText(int code, const std::string& where);

// Runs a part of edit or splice, naming the file it works on when a file
// operation fails: "error 62: input past end of file in the comment list
// LIST.BRD", status 1, nothing written.
template <typename Step>
auto Within(const std::string& where, Step&& step) {
  try {
    return step();
  } catch (const ErrorCode& error) {
    throw ToolFailure{ToolBadInput, ErrorText(error.code(), where)};
  } catch (const std::system_error& error) {
    throw ToolFailure{ToolBadInput, ErrorText(NumberOf(FileErrorNumber(error.code().value())), where)};
  }
}

}  // namespace korvane
