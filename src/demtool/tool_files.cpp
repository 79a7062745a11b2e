// The files of the commands, failing with the editor's error numbers.
#include "demtool/tool_files.h"

#include "base/errors.h"
#include "platform/list_fields.h"

namespace korvane {

// Both the reads and the MACRO list lookup start from the directory of the given path, not the
// working directory. The list is located first, then read whole under a size limit and parsed,
// while error wording is left to the callers.
Bytes ReadFileAt(const std::filesystem::path& path, std::int64_t limit) {
  return FilesBeside(path).ReadAll(path.filename().string(), limit);
}

std::optional<std::filesystem::path> MacroListBeside(const std::filesystem::path& demo) {
  const Files beside = FilesBeside(demo);
  // Asking first makes an absent list an empty result, so Resolve is reached only for a name that
  // exists.
  if (!beside.Exists(MacroListFile)) return std::nullopt;
  return DirectoryOf(demo) / beside.Resolve(MacroListFile);
}

MacroList MacroListAt(const std::filesystem::path& list) {
  MacroList macros;
  // The empty callback drops the number the parser passes to it, so the caller receives just the
  // commands.
  ReadMacroList(ReadFileAt(list, ListFileLimit).Data(), macros, [](int) {});
  return macros;
}

std::string ErrorText(int code, const std::string& where) {
  return ErrorInWords(code) + " in " + where;
}

}  // namespace korvane
