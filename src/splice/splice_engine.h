// The splice engine: the plan that says which bytes the output demo gets
// from the two chosen files, its proposal on screen, and the copy itself.
#pragma once

#include <string>

namespace korvane {

struct Program;

// One input file of the splicing utility.
struct FileSlot {
  static constexpr int NotSelected = -1;

  std::string name;          // as typed, then NAME.EXT in upper case once checked
  std::string extension;     // "MOD" or "DEM" (the second file is always "DEM")
  int status = NotSelected;  // the name check's result once tried; 0 means selected
  int modeResult = 0;        // the kind of the file's leading mode record, 0 for none

  bool Selected() const { return status == 0; }
};

enum class Marker { Yes, No, Undecided };

struct SplicePlan {
  Marker LeadMarker = Marker::Undecided;   // a byte 138 before the first file
  Marker JointMarker = Marker::Undecided;  // a byte 139 between the two files
  bool ModeOnly = false;                   // only the first file's leading mode record

  // A mode file cannot go in front of a demo that already begins with a
  // mode record: that pair leaves both markers undecided.
  bool Decided() const { return LeadMarker != Marker::Undecided && JointMarker != Marker::Undecided; }
};

// Makes the plan from the kinds of the two files, asking whole demo or mode
// only where that is open, and leaves the proposal on screen in the message
// box.
SplicePlan MakeSplicePlan(Program& p, const FileSlot& first, const FileSlot& second);

// Writes the output demo by a decided plan, shows the completion message and
// waits for the space bar. The output is written beside its target and
// replaces it (an existing demo the user agreed to overwrite) only once it
// is complete.
void Splice(Program& p, const SplicePlan& plan, const FileSlot& first, const FileSlot& second,
            const std::string& outputName);

}  // namespace korvane
