// Translate: one pass over the frames carrying out the commands written as
// their comments: cuts, panel entries, rolls, spins, turbulence and MACROs.
#include "engine/translator.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/roll_spin.h"
#include "engine/turbulence.h"
#include "format/host_keys.h"
#include "format/mode_index.h"
#include "format/mode_kinds.h"

namespace korvane {
namespace {

// A panel command asks the writer for a copy of the demo's first mode before
// frame i. It works only when the demo begins with a 527-byte mode followed
// by a joint byte; otherwise the comment stays, up and down read as on and off.
void PanelCommand(ChangeRecorder& change, ModesByFrame& modes, std::int16_t i, const std::string& command) {
  const std::string comment = command == "panel(up)" ? "panel(on)" : command == "panel(down)" ? "panel(off)" : command;
  const std::vector<int>& atFrame = modes.At(i);
  int found = atFrame.empty() ? 0 : atFrame.back();
  const ModeEntry first = change.Store().Mode(1);
  if (first.Kind != PanelSourceKind || first.FilePos != 1) {
    if (comment != command) change.Comment(i) = comment;
    return;
  }
  // A frame that already has a mode (loaded, or an earlier panel entry) has
  // its last one overwritten; otherwise a new entry is added.
  if (found == 0) {
    found = change.AddMode();
    modes.Add(i, found);
  }
  ModeEntry& entry = change.Mode(found);
  entry.FilePos = first.FilePos;
  entry.Frame = i;
  entry.Kind = PanelKind(first.Kind, comment == "panel(off)" ? PanelState::Off : PanelState::On);
  entry.Length = first.Length;
  change.Comment(i).clear();
  change.SetModesEdited();
}

// Carries out the built-in command the comment of frame i is, if any; false
// when it is none.
bool BuiltInCommand(const Engine& e, ChangeRecorder& change, ModesByFrame& modes, std::int16_t i,
                    const std::string& comment, double timeOfDay) {
  CommandState& c = e.commands;
  if (comment == CutFromCommand) {
    change.SetCutFrom(i);
  } else if (comment == CutToCommand) {
    change.SetCutTo(i);
  } else if (comment == "panel(on)" || comment == "panel(off)" || comment == "panel(up)" ||
             comment == "panel(down)") {
    PanelCommand(change, modes, i, comment);
    return true;
  } else if (comment == "spin(right)" || comment == "spin(left)" || comment == "spin(on)") {
    c.SpinStart = i;
    c.SpinDirection = comment == "spin(left)" ? -1 : 1;
  } else if (comment == "spin(off)") {
    change.SetMotionTranslated();
    c.SpinEnd = i;
    Spin(e, change, c.SpinStart, c.SpinEnd, c.SpinDirection);
  } else if (comment == "roll(right)" || comment == "roll(left)") {
    c.RollStart = i;
    c.RollDirection = comment == "roll(right)" ? -1 : 1;
  } else if (comment == "roll(off)") {
    change.SetMotionTranslated();
    c.RollEnd = i;
    Roll(e, change, c.RollStart, c.RollEnd, c.RollDirection);
  } else if (comment == "turb(on)" || comment == "turb(high)" || comment == "turb(low)") {
    c.TurbStart = i;
    c.TurbLevel = comment == "turb(high)" ? 3 : comment == "turb(low)" ? 1 : 2;
  } else if (comment == "turb(off)") {
    change.SetMotionTranslated();
    c.TurbEnd = i;
    Turbulence(e, change, c.TurbStart, c.TurbEnd, c.TurbLevel, timeOfDay);
  } else {
    return false;
  }
  change.Comment(i).clear();
  return true;
}

// Adds the keys of the first MACRO command named like the comment to the
// frame's series; a comment that names none stays.
void MacroCommand(const Engine& e, ChangeRecorder& change, std::int16_t i, const std::string& comment) {
  for (int j = 1; j <= e.macros.MacroCount; ++j) {
    const MacroEntry& macro = e.macros.entries[j];
    if (comment != macro.MacroName) continue;
    std::string& keys = change.Keys(i);
    if (!keys.empty() && static_cast<unsigned char>(keys.back()) == HostKey::Prefix)
      keys.insert(0, macro.MacroKeys);
    else
      keys += macro.MacroKeys;
    change.Comment(i).clear();
    return;
  }
}

}  // namespace

const DemoChange& Translate(const Engine& e) {
  e.report.Enter("Translate module");
  const CommandState before = e.commands;
  // Every turbulence of the translation is seeded from this one time of
  // day in whole hundredths (and its own number in the run), so that the
  // translation can be replayed from it.
  const double timeOfDay = std::round(e.report.SecondsSinceMidnight() * 100) / 100;
  const std::int16_t count = e.store.FrameCount();
  ChangeRecorder change(e.store);
  // Panel commands find the modes of their frame through the index.
  ModesByFrame modes(e.store);
  ProgressLoop progress{"Translating...", "Frame"};
  for (std::int16_t i = 1; i <= count; ++i) {
    e.report.Progress(progress, i);
    const std::string& comment = e.store.FrameComment(i);
    if (comment.empty()) continue;
    if (!BuiltInCommand(e, change, modes, i, comment, timeOfDay)) MacroCommand(e, change, i, comment);
  }
  change.SetUntranslatedChanges(false);
  const bool shook = e.commands.TurbulenceCalls != before.TurbulenceCalls;
  return MadeChange(e, {EditStep::Translate, ""}, change, before, shook ? std::optional(timeOfDay) : std::nullopt);
}

}  // namespace korvane
