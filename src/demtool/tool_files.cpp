// ReadFileAt: one file read whole, failing with the editor's error numbers.
#include "demtool/tool_files.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "base/errors.h"

namespace korvane {

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string ReadFileAt(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw ErrorCode(ErrorNumber::PathFileAccessError);
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowFileError(errno ? errno : ENOENT);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ErrorCode(ErrorNumber::DeviceIoError);
  return data;
}

std::string ErrorText(int code, const std::string& where) {
  return "error " + std::to_string(code) + ": " + std::string(ErrorWords(code)) + " in " + where;
}

}  // namespace korvane
