// The command check: what a translation would do with the comments of a
// loaded demo (the cut range, each panel entry, each roll, spin and
// turbulence, each MACRO command) and the slips among them, frame by frame,
// from the translator's own table and without changing anything.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "format/frame_store.h"
#include "format/macro_list.h"

namespace korvane {

struct CommandCheckInput {
  const FrameStore& store;
  const MacroList& macros;
  // What earlier translations of the run left: an "off" uses their start.
  // All 0 for a demo just loaded.
  const CommandState& commands;
  std::string macroListName;  // the list file as the report names it
};

enum class CheckKind { Command, Problem };

struct CheckLine {
  CheckKind Kind = CheckKind::Command;
  int First = 0;  // the frames the line is about; 0 for the MACRO list and the load
  int Last = 0;
  std::string Words;  // the demo's comments in them as they are, in code page 437
};

struct CommandCheck {
  std::vector<CheckLine> Lines;  // those without a frame first, then in frame order
  int Commands() const;
  int Problems() const;
  // The frames that carry a problem, for the marks of the views.
  std::set<int> ProblemFrames() const;
};

CommandCheck CheckCommands(const CommandCheckInput& input);

// One line of the report: "frame 7: ...", "frames 10-40: roll left", or the
// words alone for a line without a frame.
std::string CheckLineText(const CheckLine& line);
// The report's first line: "5 commands, 1 problem", "no commands, no problems".
std::string CheckCountText(const CommandCheck& check);
// The whole report: the count line, then every line.
std::vector<std::string> CheckReportLines(const CommandCheck& check);

}  // namespace korvane
