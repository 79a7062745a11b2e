// Translate: one pass over the frames carrying out the commands written as
// their comments: cuts, panel entries, rolls, spins, turbulence and MACROs.
#include "engine/translator.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine.h"
#include "engine/roll_spin.h"
#include "engine/turbulence.h"
#include "format/mode_index.h"

namespace korvane {
namespace {

// A panel command asks the writer for a copy of the demo's first mode before
// frame i. It works only when the demo begins with a 527-byte mode followed
// by a joint byte; otherwise the comment stays, up and down read as on and off.
void PanelCommand(ChangeRecorder& change, ModesByFrame& modes, std::int16_t i, const BuiltInCommand& command) {
  const ModeEntry first = change.Store().Mode(1);
  const std::optional<int> element = PanelElement(first, modes.At(i));
  if (!element) {
    const std::string_view reads = PanelText(command.Panel);
    if (reads != command.Text) change.Comment(i) = std::string(reads);
    return;
  }
  // A frame that already has a mode (loaded, or an earlier panel entry) has
  // its last one overwritten; otherwise a new entry is added.
  int found = *element;
  if (found == 0) {
    found = change.AddMode();
    modes.Add(i, found);
  }
  change.Mode(found) = PanelEntry(first, i, command.Panel);
  change.Comment(i).clear();
  change.SetModesEdited();
}

// Runs the motion an "off" command ends, over the frames from its start.
void RunMotion(const Engine& e, ChangeRecorder& change, Motion motion, double timeOfDay) {
  const CommandState& c = e.commands;
  switch (motion) {
    case Motion::Spin: Spin(e, change, c.SpinStart, c.SpinEnd, c.SpinDirection); break;
    case Motion::Roll: Roll(e, change, c.RollStart, c.RollEnd, c.RollDirection); break;
    case Motion::Turbulence: Turbulence(e, change, c.TurbStart, c.TurbEnd, c.TurbLevel, timeOfDay); break;
    case Motion::None: break;
  }
}

// Carries out the built-in command the comment of frame i is, if any; false
// when it is none.
bool CarryOutBuiltIn(const Engine& e, ChangeRecorder& change, ModesByFrame& modes, std::int16_t i,
                     const std::string& comment, double timeOfDay) {
  const BuiltInCommand* command = FindBuiltInCommand(comment);
  if (!command) return false;
  switch (command->Does) {
    case CommandDoes::CutFrom: change.SetCutFrom(i); break;
    case CommandDoes::CutTo: change.SetCutTo(i); break;
    case CommandDoes::Panel: PanelCommand(change, modes, i, *command); return true;
    case CommandDoes::MotionStart: {
      const MotionFields fields = FieldsOf(e.commands, command->Moves);
      fields.Start = i;
      fields.Value = command->Value;
      break;
    }
    case CommandDoes::MotionOff:
      change.SetMotionTranslated();
      FieldsOf(e.commands, command->Moves).End = i;
      RunMotion(e, change, command->Moves, timeOfDay);
      break;
  }
  change.Comment(i).clear();
  return true;
}

// Adds the keys of the first MACRO command named like the comment to the
// frame's series; a comment that names none stays.
void MacroCommand(const Engine& e, ChangeRecorder& change, std::int16_t i, const std::string& comment) {
  const MacroEntry* macro = FindMacro(e.macros, comment);
  if (!macro) return;
  std::string& keys = change.Keys(i);
  if (MacroKeysGoFirst(keys))
    keys.insert(0, macro->MacroKeys);
  else
    keys += macro->MacroKeys;
  change.Comment(i).clear();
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
    if (!CarryOutBuiltIn(e, change, modes, i, comment, timeOfDay)) MacroCommand(e, change, i, comment);
  }
  change.SetUntranslatedChanges(false);
  const bool shook = e.commands.TurbulenceCalls != before.TurbulenceCalls;
  return MadeChange(e, {EditStep::Translate, ""}, change, before, shook ? std::optional(timeOfDay) : std::nullopt);
}

}  // namespace korvane
