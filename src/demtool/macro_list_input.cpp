// Finding and reading the MACRO list of a demo.
#include "demtool/macro_list_input.h"

#include "demtool/tool_files.h"

namespace korvane {

MacroListInput ReadMacroListFor(const std::filesystem::path& demo, const std::optional<std::string>& keys,
                                StandardStreams& standard, std::string_view doing) {
  std::filesystem::path list = keys ? std::filesystem::path(*keys) : demo.parent_path() / MacroListFile;
  if (!keys) {
    const std::optional<std::filesystem::path> beside =
        Within("the MACRO list " + list.string(), [&] { return MacroListBeside(demo); });
    if (!beside) {
      standard.Note("no " + list.string() + ": " + std::string(doing) + " without MACRO commands");
      return {std::nullopt, list.string()};
    }
    // Named beside the demo as the demo is named, in the letters found.
    list = demo.parent_path() / beside->filename();
  }
  return {Within("the MACRO list " + list.string(), [&] { return MacroListAt(list); }), list.string()};
}

}  // namespace korvane
