// A change of the demo as the user makes it: what one operation changed in
// the frame store and in the translator's command state, and the
// korvane-dem edit step that makes the same change, so that it can be
// undone, redone and written down.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"
#include "format/store_change.h"

namespace korvane {

// One step of korvane-dem edit, with its value: the list for Import, N=TEXT
// for Comment, N=CODES for KeysOf, the time of day in seconds for Seed (the
// seed of the translations after it), the subtitle file for Captions.
struct EditStep {
  enum Kind { Import, Comment, KeysOf, ClearKeys, Mark, Unmark, Translate, Seed, Captions } kind;
  std::string value;
};

// The step as korvane-dem edit takes it: "--comment 5=Take off".
std::string StepText(const EditStep& step);

struct DemoChange {
  EditStep step;
  StoreChange store;
  CommandState commandsBefore;
  CommandState commandsAfter;
  // The time of day a translation's turbulence was seeded with, when it
  // shook any frames: written as a step of its own, so that a replay
  // shakes them the same way.
  std::optional<double> seed;
};

// The change as the recorder made it, with the command state it began from,
// kept in the history.
const DemoChange& MadeChange(const Engine& e, EditStep step, ChangeRecorder& change,
                             const CommandState& commandsBefore, std::optional<double> seed = std::nullopt);

// What the change did, in a few words: "mark of 280 frames", "comment of
// frame 5".
std::string ChangeSummary(const DemoChange& change);

// The demo as it stood before the change, or as the change left it.
void Undo(const Engine& e, const DemoChange& change);
void Redo(const Engine& e, const DemoChange& change);

}  // namespace korvane
