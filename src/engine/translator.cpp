// Translate: one pass over the frames carrying out the commands written as
// their comments: cuts, panel entries, rolls, spins, turbulence and MACROs.
#include "engine/translator.h"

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
void PanelCommand(FrameStore& store, ModesByFrame& modes, std::int16_t i, std::string& comment) {
  if (comment == "panel(up)") comment = "panel(on)";
  if (comment == "panel(down)") comment = "panel(off)";
  const std::vector<int>& atFrame = modes.At(i);
  int found = atFrame.empty() ? 0 : atFrame.back();
  const ModeEntry first = store.Mode(1);
  if (first.Kind != PanelSourceKind || first.FilePos != 1) return;
  // A frame that already has a mode (loaded, or an earlier panel entry) has
  // its last one overwritten; otherwise a new entry is added. The mode table
  // grows as needed, so an entry beyond the eleventh is kept like the others.
  if (found == 0) {
    ++store.ModeCount;
    found = store.ModeCount;
    modes.Add(i, found);
  }
  ModeEntry& entry = store.Mode(found);
  entry.FilePos = first.FilePos;
  entry.Frame = i;
  entry.Kind = PanelKind(first.Kind, comment == "panel(off)" ? PanelState::Off : PanelState::On);
  entry.Length = first.Length;
  comment.clear();
  store.ModesEdited = true;
}

// Carries out the built-in command the comment of frame i is, if any; false
// when it is none.
bool BuiltInCommand(const Engine& e, ModesByFrame& modes, std::int16_t i, std::string& comment) {
  FrameStore& store = e.store;
  CommandState& c = e.commands;
  if (comment == CutFromCommand) {
    store.CutFrom = i;
  } else if (comment == CutToCommand) {
    store.CutTo = i;
  } else if (comment == "panel(on)" || comment == "panel(off)" || comment == "panel(up)" ||
             comment == "panel(down)") {
    PanelCommand(store, modes, i, comment);
    return true;
  } else if (comment == "spin(right)" || comment == "spin(left)" || comment == "spin(on)") {
    c.SpinStart = i;
    c.SpinDirection = comment == "spin(left)" ? -1 : 1;
  } else if (comment == "spin(off)") {
    store.MotionTranslated = true;
    c.SpinEnd = i;
    Spin(e, c.SpinStart, c.SpinEnd, c.SpinDirection);
  } else if (comment == "roll(right)" || comment == "roll(left)") {
    c.RollStart = i;
    c.RollDirection = comment == "roll(right)" ? -1 : 1;
  } else if (comment == "roll(off)") {
    store.MotionTranslated = true;
    c.RollEnd = i;
    Roll(e, c.RollStart, c.RollEnd, c.RollDirection);
  } else if (comment == "turb(on)" || comment == "turb(high)" || comment == "turb(low)") {
    c.TurbStart = i;
    c.TurbLevel = comment == "turb(high)" ? 3 : comment == "turb(low)" ? 1 : 2;
  } else if (comment == "turb(off)") {
    store.MotionTranslated = true;
    c.TurbEnd = i;
    Turbulence(e, c.TurbStart, c.TurbEnd, c.TurbLevel);
  } else {
    return false;
  }
  comment.clear();
  return true;
}

// Adds the keys of the first MACRO command named like the comment to the
// frame's series; a comment that names none stays.
void MacroCommand(const Engine& e, std::int16_t i, std::string& comment) {
  for (int j = 1; j <= e.macros.MacroCount; ++j) {
    const MacroEntry& macro = e.macros.entries[j];
    if (comment != macro.MacroName) continue;
    std::string& keys = e.store.FrameKeys(i);
    if (!keys.empty() && static_cast<unsigned char>(keys.back()) == HostKey::Prefix)
      keys.insert(0, macro.MacroKeys);
    else
      keys += macro.MacroKeys;
    comment.clear();
    return;
  }
}

}  // namespace

void Translate(const Engine& e) {
  e.report.Enter("Translate module");
  const std::int16_t count = e.store.FrameCount;
  e.store.UnsavedChanges = true;
  // Panel commands find the modes of their frame through the index.
  ModesByFrame modes(e.store);
  ProgressLoop progress{"Translating...", "Frame"};
  for (std::int16_t i = 1; i <= count; ++i) {
    e.report.Progress(progress, i);
    std::string& comment = e.store.FrameComment(i);
    if (comment.empty()) continue;
    if (!BuiltInCommand(e, modes, i, comment)) MacroCommand(e, i, comment);
  }
}

}  // namespace korvane
