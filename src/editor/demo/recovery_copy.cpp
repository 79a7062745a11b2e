// The recovery copy's name, its bytes, the older copy it never replaces,
// its file and its line; and the offer of the copy when its demo is loaded.
#include "editor/demo/recovery_copy.h"

#include <time.h>

#include <algorithm>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/error_report.h"
#include "editor/shell/name_checks.h"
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

bool HasLetterIn(std::string_view text, char from, char to) {
  return std::any_of(text.begin(), text.end(), [=](char c) { return c >= from && c <= to; });
}

// The demo's name up to its first dot, and an extension in the letter case
// of the demo's own: "rec" for climb.dem, "REC" for CLIMB.DEM.
std::string NameWithExtension(const std::string& demoName, const std::string& base, const std::string& extension) {
  const std::size_t dot = demoName.find('.');
  const std::string_view model = dot == std::string::npos ? std::string_view(demoName) : std::string_view(demoName).substr(dot + 1);
  const bool lower = HasLetterIn(model, 'a', 'z') && !HasLetterIn(model, 'A', 'Z');
  std::string ending = extension;
  if (lower)
    for (char& c : ending) c = static_cast<char>(c - 'A' + 'a');
  return base + "." + ending;
}

// The n-th second name of an older copy: NAME-n.DEM beside the demo, which
// the load menu loads like any demo, cut to 8 characters where the demo's
// own name is one the load menu takes (CLIMBING.DEM gives CLIMBI-1.DEM).
std::string SecondName(const std::string& demoName, int n) {
  std::string base = BaseName(demoName);
  const std::string suffix = "-" + std::to_string(n);
  if (NameFaults(base) == NameCheck::Exists) base.resize(std::min(base.size(), 8 - std::min<std::size_t>(suffix.size(), 7)));
  return NameWithExtension(demoName, base + suffix, "DEM");
}

// The bytes the copy writes: the whole store with the loaded demo's modes,
// no centring and no cut.
SaveAnswers CopyAnswers(const FrameStore& store) {
  SaveAnswers answers;
  answers.WithModes = store.ModeCount() > 0;
  answers.WholeDemo = true;
  return answers;
}

std::string CopyBytes(const FrameStore& store) {
  std::string bytes;
  WriteSavedDemo(store, CopyAnswers(store), [&](std::string_view part) { bytes.append(part); }, [](int) {});
  return bytes;
}

// Whether an older copy holds changes the new one would lose: none when
// it is empty, when it holds the very bytes the new copy writes, or when
// it is the file this run loaded, as it was loaded (the new copy carries
// its changes on).
bool HoldsOtherChanges(const Program& p, const std::string& name) {
  const std::int64_t length = p.files.Length(name);
  if (length == 0) return false;
  const std::string old = p.files.ReadAll(name, length).Data();
  const bool loadedHere = p.files.SameFile(p.store.DemoName(), name);
  return old != CopyBytes(p.store) && !(loadedHere && old == p.store.DemoBytes().Data());
}

// An older copy given a second name: the name it had, and the one it has
// (both empty when there was none to keep).
struct OlderCopy {
  std::string from, to;
};

// Gives an older copy that holds other changes the first free second name.
OlderCopy SetAsideOlderCopy(const Program& p, const std::string& name) {
  if (!p.files.Exists(name) || !HoldsOtherChanges(p, name)) return {};
  const std::string from = p.files.Resolve(name);
  for (int n = 1;; ++n) {
    const std::string second = SecondName(p.store.DemoName(), n);
    if (p.files.RenameToNew(from, second)) return {from, second};
  }
}

// The words of the recovery line for an older copy: where it went, or
// none when there was none.
std::string OlderCopyWords(const OlderCopy& older) {
  return older.to.empty() ? "" : "; the older copy is now " + older.to;
}

// After the new copy failed: the older copy gets its own name back. The
// words say where it is when it cannot.
std::string PutBack(const Files& files, const OlderCopy& older) {
  if (older.to.empty()) return "";
  try {
    if (files.RenameToNew(older.to, older.from)) return "";
  } catch (const std::exception&) {
  }
  return OlderCopyWords(older);
}

// When the copy was last written, in local time: "2026-03-01 14:05".
std::string LocalTime(std::int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm local {};
  char text[32] = "";
  if (localtime_r(&when, &local)) strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::string RecoveryName(const std::string& demoName) {
  return NameWithExtension(demoName, BaseName(demoName), "REC");
}

std::string KeepUnsavedChanges(Program& p) {
  if (!p.store.UnsavedChanges()) return "";
  const std::string name = RecoveryName(p.store.DemoName());
  const std::string lost = "Unsaved changes could not be kept in " + name + ": ";
  // A copy that would not read back is written all the same: it is a
  // rescue, not a save.
  const SaveRequest request{name, CopyAnswers(p.store), ReadBack::Note};
  OlderCopy older;
  SaveOutcome outcome;
  // The run has ended; a failure of the copy is only told, in words.
  try {
    older = SetAsideOlderCopy(p, name);
    QuietReport quiet;
    outcome = SaveStore(Engine{p.store, p.macros, p.commands, quiet, p.history}, p.files, request);
  } catch (const std::exception& failure) {
    return lost + FailureWords(failure) + PutBack(p.files, older);
  } catch (const Interrupted& stop) {
    return lost + "stopped by signal " + std::to_string(stop.signal) + PutBack(p.files, older);
  }
  if (outcome.target) return lost + FaultText(outcome.target->code()) + PutBack(p.files, older);
  const std::string rescue =
      outcome.unreadable ? ", a rescue that will not read back whole: " + outcome.unreadable->Message() : "";
  return "Unsaved changes were kept in " + name + rescue + OlderCopyWords(older);
}

std::string DemoOrItsCopy(Program& p, const std::string& demoName) {
  if (p.files.SameFile(RecoveryName(demoName), demoName)) return demoName;
  const std::string copy = p.files.Resolve(RecoveryName(demoName));
  const std::optional<std::int64_t> written = p.files.ModificationTime(copy);
  if (!written || p.files.Length(copy) == 0) return demoName;
  // The name as the information line shows it keeps the message inside
  // the box.
  const std::string message = ShownDemoName(copy) + ": unsaved changes of " + LocalTime(*written);
  return Warning(p, WaitFlag::Wait, "RECOVERY COPY", message, "Load the copy instead? (Y/N):", "yn") == "Y" ? copy
                                                                                                         : demoName;
}

}  // namespace korvane
