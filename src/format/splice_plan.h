// The splice plan that says which bytes the output demo gets from the two
// chosen files, its proposal text, and the copy itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/files.h"

namespace korvane {

// One input file of the splicing utility.
struct FileSlot {
  static constexpr int NotSelected = -1;

  std::string name;          // as typed, then NAME.EXT in upper case once checked
  std::string extension;     // "MOD" or "DEM" (the second file is always "DEM")
  int status = NotSelected;  // the name check's result once tried; 0 means selected
  int modeResult = 0;        // the kind of the file's leading mode record, 0 for none
  // For a first demo: where its load reads the mode record that ends it,
  // 0 when the load ends otherwise.
  std::int64_t trailingModePos = 0;

  bool Selected() const { return status == 0; }
};

enum class Marker { Yes, No, Undecided };

struct SplicePlan {
  Marker LeadMarker = Marker::Undecided;   // a byte 138 before the first file
  Marker JointMarker = Marker::Undecided;  // a byte 139 between the two files
  bool ModeOnly = false;                   // only the first file's leading mode record
  bool WithoutLastMode = false;            // the first demo without the mode record that ends it

  // A mode file cannot go in front of a demo that already begins with a
  // mode record: that pair leaves both markers undecided.
  bool Decided() const { return LeadMarker != Marker::Undecided && JointMarker != Marker::Undecided; }
};

// Where the load of a demo reads the mode record that ends it, 0 when the
// load ends with a frame or does not end at all: the first demo's
// trailingModePos.
std::int64_t TrailingModePos(const Files& files, const std::string& name);

// The plan the two files' kinds give, before the whole-or-mode question.
SplicePlan PlanFor(const FileSlot& first, const FileSlot& second);
// A first demo with a mode record and a second without one: the user then
// chooses the whole first demo or only its mode record.
bool AsksModeOnly(const FileSlot& first, const FileSlot& second);

// "$8A + PANEL.MOD + $8B + LAND.DEM": a marker that is not ruled out shows;
// "CIRCUIT.DEM (without its last mode) + LANDING.DEM" for a first demo
// whose last mode gives way to the second demo's leading one.
std::string ProposalText(const SplicePlan& plan, const FileSlot& first, const FileSlot& second);

// Counts and lengths as single-precision number texts without blanks.
std::string CountText(std::int64_t count);

// Told before each input is copied, with the number of bytes it gives, and
// while it is copied, before the first piece and after each.
struct SpliceSteps {
  using Progress = std::function<void(const FileSlot& input, std::int64_t copied, std::int64_t count)>;
  std::function<void(std::int64_t firstCount)> BeforeFirst;
  std::function<void(std::int64_t secondCount)> BeforeSecond;
  Progress Copied;
};

// Writes the output by a decided plan, after checking its joint as the
// loader reads it: an output that would not load is not written, and the
// reason comes back. A stop signal leaves any old output as it was.
[[nodiscard]] std::optional<std::string> WriteSplice(const Files& files, const SplicePlan& plan,
                                                     const FileSlot& first, const FileSlot& second,
                                                     const std::string& outputName, const SpliceSteps& steps);
// The same into an output already open (korvane-dem's, which may also be
// written through).
[[nodiscard]] std::optional<std::string> WriteSplice(const Files& files, const SplicePlan& plan,
                                                     const FileSlot& first, const FileSlot& second, OutputFile& out,
                                                     const SpliceSteps& steps);

}  // namespace korvane
