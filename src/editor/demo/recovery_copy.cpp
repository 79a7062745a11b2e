// The recovery copy's bytes, its file and its line.
#include "editor/demo/recovery_copy.h"

#include "base/errors.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "engine/demo_save.h"
#include "engine/engine.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

// Inside a catch block: why the copy failed, in words with its error code,
// or in the words of a failure that no error code stands for.
std::string FailureWords(const std::exception& failure) {
  try {
    return FaultText(FailureCode());
  } catch (const std::exception&) {
    return failure.what();
  }
}

}  // namespace

std::string RecoveryName(const std::string& demoName) {
  return demoName.substr(0, demoName.find('.')) + ".REC";
}

std::string KeepUnsavedChanges(Program& p) {
  if (!p.store.UnsavedChanges()) return "";
  const std::string name = RecoveryName(p.store.DemoName());
  const std::string lost = "Unsaved changes could not be kept in " + name + ": ";
  // The whole store as one demo: every frame, no cut, no centring. A copy
  // that would not read back is written all the same: it is a rescue, not
  // a save.
  SaveRequest request{name, {}, ReadBack::Note};
  request.answers.WithModes = p.store.ModeCount() > 0;
  request.answers.WholeDemo = true;
  SaveOutcome outcome;
  // The run has ended; a failure of the copy is only told, in words.
  try {
    QuietReport quiet;
    outcome = SaveStore(Engine{p.store, p.macros, p.commands, quiet, p.history}, p.files, request);
  } catch (const std::exception& failure) {
    return lost + FailureWords(failure);
  } catch (const Interrupted& stop) {
    return lost + "stopped by signal " + std::to_string(stop.signal);
  }
  if (outcome.target) return lost + FaultText(outcome.target->code());
  const std::string kept = "Unsaved changes were kept in " + name;
  if (!outcome.unreadable) return kept;
  return kept + ", a rescue that will not read back whole: " + outcome.unreadable->Message();
}

}  // namespace korvane
