// Changes made, undone, redone and written as steps.
#include "engine/demo_change.h"

namespace korvane {

std::string StepText(const EditStep& step) {
  switch (step.kind) {
    case EditStep::Import: return "--import " + step.value;
    case EditStep::Comment: return "--comment " + step.value;
    case EditStep::KeysOf: return "--keys-of " + step.value;
    case EditStep::ClearKeys: return "--clear-keys";
    case EditStep::Mark: return "--mark";
    case EditStep::Unmark: return "--unmark";
    case EditStep::Translate: return "--translate";
  }
  return "";
}

DemoChange MadeChange(const Engine& e, EditStep step, ChangeRecorder& change, const CommandState& commandsBefore) {
  return DemoChange{std::move(step), change.Finish(), commandsBefore, e.commands};
}

void Undo(const Engine& e, const DemoChange& change) {
  ApplyChange(e.store, change.store, ChangeDirection::Undo);
  e.commands = change.commandsBefore;
}

void Redo(const Engine& e, const DemoChange& change) {
  ApplyChange(e.store, change.store, ChangeDirection::Redo);
  e.commands = change.commandsAfter;
}

}  // namespace korvane
