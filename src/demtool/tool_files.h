// The files edit and splice read, by the exact path the shell gives.
#pragma once

#include <filesystem>
#include <string>

namespace korvane {

// The whole file; a missing one fails with 53, a directory with 75.
std::string ReadFileAt(const std::filesystem::path& path);

// A failure in the editor's words and where it happened: "error 62: input
// past end of file in the comment list LIST.BRD".
std::string ErrorText(int code, const std::string& where);

}  // namespace korvane
