// SaveStore: the checks, the cuts, the bytes of every frame and mode, and
// the commit.
#include "engine/demo_save.h"

#include "base/text_helpers.h"
#include "engine/engine.h"
#include "format/save_targets.h"

namespace korvane {

// Returns early in two cases, a refused read-back and a target that cannot be opened; the outcome
// tells which.
SaveOutcome SaveStore(const Engine& e, const Files& files, const SaveRequest& request) {
  const ModuleScope module(e.report, SaveModule);
  const FrameStore& store = e.store;
  const SaveAnswers& answers = request.answers;
  SaveOutcome outcome;
  const SavedDemo saved(store, answers);
  outcome.unreadable = ReadBackCheck(store, saved);
  // This stands before the targets are opened, so a refusal leaves them untouched. With Note the
  // save goes on and the frame stays in the outcome.
  if (outcome.unreadable && request.readBack == ReadBack::Refuse) {
    outcome.refused = true;
    return outcome;
  }
  ProgressLoop progress{"Writing " + UpperCase(request.outputName), "Frame"};
  e.report.Progress(progress, 0);
  std::optional<SaveTargets> targets;
  // Only the opening is caught here; an error thrown while writing or committing passes on to the
  // caller. An output opened earlier is handed over by move, so a request serves one save.
  try {
    if (request.openedOutput)
      targets.emplace(std::move(*request.openedOutput), request.outputName, files, answers.StartupCopy);
    else
      targets.emplace(files, request.outputName, answers.StartupCopy);
  } catch (const ErrorCode& error) {
    outcome.target = error;
    return outcome;
  }
  if (!answers.WholeDemo && !ProperCut(store.CutFrom(), store.CutTo()))
    e.report.Warn("Improper cuts specified, will save complete demo");
  saved.Write([&](std::string_view bytes) { targets->Write(bytes); },
              [&](int frame) {
                e.report.Progress(progress, static_cast<std::int16_t>(frame));
                e.report.Memory();
              });
  // Reached only once every write has returned; an exception on the way skips it.
  targets->Commit();
  return outcome;
}

}  // namespace korvane
