// The recovery copy's bytes, its file and its line.
#include "editor/demo/recovery_copy.h"

#include "base/errors.h"
#include "editor/shell/error_report.h"
#include "editor/shell/program.h"
#include "format/frame_store.h"
#include "format/read_back_check.h"
#include "format/saved_demo.h"
#include "platform/files.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

// Why the copy, as written with these answers, would not load back as the
// frame store holds it; empty text when it would. A copy that would not is
// written all the same: it is a rescue, not a save.
std::string RecoveryReadBackFault(const FrameStore& whole, const SaveAnswers& answers) {
  if (const auto fault = ReadBackCheck(whole, answers)) return fault->Message();
  return "";
}

// Writes the copy and returns why it would not read back, if it would not.
std::string WriteRecoveryCopy(Program& p, const FrameStore& whole, const std::string& name) {
  SaveAnswers answers;
  answers.WithModes = whole.ModeCount > 0;
  std::string fault = RecoveryReadBackFault(whole, answers);
  AtomicFile copy(p.files, name);
  WriteSavedDemo(
      whole, answers, [&](std::string_view bytes) { copy.Write(bytes); }, [](int) {});
  copy.Commit();
  return fault;
}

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
  if (!p.store.UnsavedChanges) return "";
  const std::string name = RecoveryName(p.store.DemoName);
  // The run has ended; a failure of the copy is only told, in words.
  std::string fault;
  try {
    // The whole store as one demo: every frame, no cut.
    FrameStore whole = p.store;
    CutWholeDemo(whole);
    fault = WriteRecoveryCopy(p, whole, name);
  } catch (const std::exception& failure) {
    return "Unsaved changes could not be kept in " + name + ": " + FailureWords(failure);
  } catch (const Interrupted& stop) {
    return "Unsaved changes could not be kept in " + name + ": stopped by signal " + std::to_string(stop.signal);
  }
  const std::string kept = "Unsaved changes were kept in " + name;
  return fault.empty() ? kept : kept + ", a rescue that will not read back whole: " + fault;
}

}  // namespace korvane
