// korvane-dem diff: two demos compared frame by frame, by frame number, each
// read as the editor's loader reads it: one line for each difference in
// frame order and a last line that sums them up, as diff does: status 0
// and nothing written when they are the same, 1 when they differ, 2 on
// trouble.
#pragma once

#include <optional>
#include <string>

#include "demtool/tool_streams.h"

namespace korvane {

struct DiffOptions {
  std::string second;
  // Position and attitude differ by more than this, in their decoded units
  // (degrees for the angles); without it, any change of the stored value.
  std::optional<double> tolerance;
  bool stat = false;  // only the counts of each kind of difference
};

int RunDiff(const std::string& first, const DiffOptions& options, StandardStreams& standard);

}  // namespace korvane
