// korvane-dem edit: a demo loaded as the editor loads it, the editor's
// steps applied in the order given (comment list import, comment and key
// series replacements, Ctrl-K, marking, translation) and the result saved
// by the editor's writer, byte for byte what the editor saves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "demtool/tool_streams.h"
#include "engine/demo_change.h"

namespace korvane {

// A step and where it was given: "" for the command line, "NAME.STP:3" for
// line 3 of a steps file.
struct ToolStep {
  EditStep step;
  std::string origin;
};

struct EditOptions {
  std::vector<ToolStep> steps;  // in command-line order, steps files in place, once the parse is done
  std::optional<std::string> keys;
  bool noModes = false;
  bool centre = false;
  bool startup = false;
  bool force = false;

  // The values of the step options while CLI11 parses.
  std::vector<std::string> imports, comments, keysOf, seeds, stepsFiles, captions;
};

// Turns the text of every --comment into code page 437, as the editor
// stores typed text: read in the locale's encoding from the command line,
// in UTF-8 from a steps file. Refuses, as a usage error, a comment with a
// character the set lacks or longer than the editor keeps, a --keys-of
// whose codes are not whole numbers from 0 to 255 but 132, an N= that no
// demo has as a frame, and a --seed that is no finite number.
void CheckEditValues(EditOptions& options);

// Runs edit from the input ("-" for standard input) to the output ("-"
// for standard output); notes go to standard error, a failure is a
// ToolFailure and writes nothing.
int RunEdit(const std::string& input, const std::string& output, const EditOptions& options,
            StandardStreams& standard);

}  // namespace korvane
