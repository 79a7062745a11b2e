// The MACRO list a command reads for a demo: the file given by --keys, or
// KORVANE.KEY beside the demo in any letter case, as the editor finds it in
// the directory it works in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "format/macro_list.h"

namespace korvane {

struct MacroListInput {
  std::optional<MacroList> list;  // none when no list file lies beside the demo
  std::string name;               // the list file's path, as messages name it
};

// Fails with a ToolFailure (status 1) that names the list when it cannot
// be read.
MacroListInput ReadMacroListFor(const std::filesystem::path& demo, const std::optional<std::string>& keys);

}  // namespace korvane
