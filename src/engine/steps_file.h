// The steps file NAME.STP: the changes kept in a session's history written
// as korvane-dem edit steps, one a line, so that korvane-dem edit --steps
// replays them on the same demo; and the reading of such a file into its
// lines.
#pragma once

#include <string>
#include <vector>

#include "engine/demo_change.h"

namespace korvane {

class History;

// The lines of one change: the step, after the seed of a translation that
// shook frames ("--seed 36000.25", "--translate").
std::vector<std::string> StepLines(const DemoChange& change);

// The file: a comment line naming the demo, then the lines of every change
// done, oldest first, in UTF-8.
std::string StepsFileText(const History& history, const std::string& demoName);

// The name beside the demo: TRIP.DEM gives TRIP.STP.
std::string StepsFileName(const std::string& demoName);

// One line of a steps file that holds a step: its number, the option and,
// after one blank, its value as written.
struct StepsFileLine {
  int number = 0;
  std::string option;
  std::string value;
  bool hasValue = false;
};

// The lines that hold steps; blank lines and lines beginning with "#" are
// passed over, and a line may end in CR LF.
std::vector<StepsFileLine> StepsFileLines(const std::string& text);

}  // namespace korvane
