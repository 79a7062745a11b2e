// The files of edit and splice, failing with the editor's error numbers.
#include "demtool/tool_files.h"

#include "base/errors.h"

namespace korvane {

Bytes ReadFileAt(const std::filesystem::path& path, std::int64_t limit) {
  return FilesBeside(path).ReadAll(path.filename().string(), limit);
}

std::string ErrorText(int code, const std::string& where) {
  return ErrorInWords(code) + " in " + where;
}

void RefuseOldOutput(const std::filesystem::path& output, bool force) {
  std::error_code ec;
  if (std::filesystem::exists(output, ec) && !force)
    throw ToolFailure{ToolBadInput, output.string() + " exists: give --force to replace it"};
}

}  // namespace korvane
