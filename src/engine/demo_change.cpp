// Changes made, undone, redone and written as steps.
#include "engine/demo_change.h"

#include <set>

#include "base/text_helpers.h"
#include "engine/history.h"

namespace korvane {

// The value is appended as it stands, without quoting, so a comment with spaces gives a step text
// with spaces.
std::string StepText(const EditStep& step) {
  switch (step.kind) {
    case EditStep::Import: return "--import " + step.value;
    case EditStep::Comment: return "--comment " + step.value;
    case EditStep::KeysOf: return "--keys-of " + step.value;
    case EditStep::ClearKeys: return "--clear-keys";
    case EditStep::Mark: return "--mark";
    case EditStep::Unmark: return "--unmark";
    case EditStep::Translate: return "--translate";
    case EditStep::Seed: return "--seed " + step.value;
    case EditStep::Captions: return "--captions " + step.value;
  }
  return "";
}

// The state after the change is read from e.commands here, so an operation must finish altering
// the commands before it calls this, and must pass a copy taken beforehand as commandsBefore. An
// operation that leaves them alone can pass e.commands itself, which makes both snapshots equal.
// The reference returned is the one the history gives.
const DemoChange& MadeChange(const Engine& e, EditStep step, ChangeRecorder& change,
                             const CommandState& commandsBefore, std::optional<double> seed) {
  return e.history.Add(DemoChange{std::move(step), change.Finish(), commandsBefore, e.commands, seed});
}

namespace {

// The frames whose comment, keys or record the change holds, each once.
std::size_t FramesChanged(const StoreChange& change) {
  // A set, because one frame can stand in several lists: comment 5 with keys 5 and 7 counts as 2
  // frames.
  std::set<int> frames;
  for (const auto& entry : change.comments) frames.insert(entry.at);
  for (const auto& entry : change.keys) frames.insert(entry.at);
  for (const auto& entry : change.records) frames.insert(entry.at);
  return frames.size();
}

// The frame of a step N=VALUE.
std::string FrameOfStep(const EditStep& step) { return step.value.substr(0, step.value.find('=')); }

}  // namespace

std::string ChangeSummary(const DemoChange& change) {
  const std::string frames = Plural(static_cast<std::int64_t>(FramesChanged(change.store)), "frame");
  switch (change.step.kind) {
    case EditStep::Import: return "import of " + change.step.value + " (" + frames + ")";
    // The number ends at the first "=", so a comment that itself holds one does no harm: "5=a=b"
    // gives frame 5.
    case EditStep::Comment: return "comment of frame " + FrameOfStep(change.step);
    case EditStep::KeysOf: return "key series of frame " + FrameOfStep(change.step);
    case EditStep::ClearKeys: return "clearing the keys of " + frames;
    case EditStep::Mark: return "mark of " + frames;
    case EditStep::Unmark: return "unmark of " + frames;
    case EditStep::Translate: return "translation of " + frames;
    case EditStep::Captions: return "captions of " + change.step.value + " (" + frames + ")";
    case EditStep::Seed: break;
  }
  return "";
}

// The command state goes back as a whole along with the store; otherwise a later "off" command
// could use a start frame left by the undone translation. Being a full snapshot, it fits only when
// changes are undone newest first.
void Undo(const Engine& e, const DemoChange& change) {
  ApplyChange(e.store, change.store, ChangeDirection::Undo);
  e.commands = change.commandsBefore;
}

// Puts back the recorded results without running the operation again, so a redone translation
// needs no seed.
void Redo(const Engine& e, const DemoChange& change) {
  ApplyChange(e.store, change.store, ChangeDirection::Redo);
  e.commands = change.commandsAfter;
}

}  // namespace korvane
