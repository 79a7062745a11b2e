// The MACRO list a command reads for a demo: the file given by --keys, or
// KORVANE.KEY beside the demo in any letter case, as the editor finds it in
// the directory it works in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "demtool/tool_streams.h"
#include "format/macro_list.h"

namespace korvane {

struct MacroListInput {
  std::optional<MacroList> list;  // none when no list file lies beside the demo
  std::string name;               // the list file's path, as messages name it
};

// With no list beside the demo, notes "no DIR/KORVANE.KEY: checking without
// MACRO commands", doing being what the command does. Fails with a ToolFailure
// (status 1) that names the list when it cannot be read.
MacroListInput ReadMacroListFor(const std::filesystem::path& demo, const std::optional<std::string>& keys,
                                StandardStreams& standard, std::string_view doing);

}  // namespace korvane
