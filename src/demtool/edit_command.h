// korvane-dem edit: a demo loaded as the editor loads it, the editor's
// steps applied in the order given (comment list import, comment and key
// series replacements, Ctrl-K, marking, translation) and the result saved
// by the editor's writer, byte for byte what the editor saves.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/demo_change.h"

namespace korvane {


struct EditOptions {
  std::vector<EditStep> steps;  // in command-line order, once the parse is done
  std::optional<std::string> keys;
  bool noModes = false;
  bool centre = false;
  bool startup = false;
  std::optional<double> seed;
  bool force = false;

  // The values of the step options while CLI11 parses.
  std::vector<std::string> imports, comments, keysOf;
};

// Runs edit; notes go to err, a failure is a ToolFailure and writes nothing.
int RunEdit(const std::filesystem::path& input, const std::filesystem::path& output, const EditOptions& options,
            std::ostream& err);

}  // namespace korvane
