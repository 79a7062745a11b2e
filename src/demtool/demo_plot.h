// The picture of a demo as one self-contained SVG: the ground track seen
// from above with its start and end, comments, commands and mode records,
// and below it altitude, pitch, bank and heading over time with the same
// marks and the cut range.
#pragma once

#include <string>
#include <vector>

#include "demtool/loaded_demo.h"

namespace korvane {

constexpr int DefaultPlotWidth = 1200;
constexpr int LeastPlotWidth = 400;
constexpr int MostPlotWidth = 10000;

struct PlotOptions {
  std::string Title;
  int Width = DefaultPlotWidth;
  std::vector<std::string> MacroNames;  // comments that are MACRO commands
};

std::string PlotDemo(const LoadedDemo& demo, const PlotOptions& options);

}  // namespace korvane
