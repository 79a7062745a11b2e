// SaveDemo: the save menu and its questions; WriteDemo: the engine's save
// with its warning for a frame that would not read back.
#include "editor/demo/save_menu.h"

#include <optional>

#include "base/text_helpers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/error_report.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "engine/demo_save.h"

namespace korvane {
namespace {

bool AskYes(Program& p, int& row, const std::string& question) {
  const bool yes = YesOrNo(p, row, question + "? (Y/N)", "yn") == "Y";
  row += 2;
  return yes;
}

// Whether the output is the loaded demo's file.
bool IsLoadedDemo(const Program& p, const std::string& outputName) {
  return p.files.SameFile(outputName, p.store.DemoName());
}

// Reads and checks the output name; true for a new file, or for an
// existing one the user agrees to overwrite; false after Esc. Nothing is
// deleted here: the old file is replaced only when the new one is complete.
bool ChooseOutput(Program& p, std::string& outputName, int& row) {
  Screen& s = p.screen;
  const std::optional<std::string> name = MenuBarValue(p, " Please enter name of demo: ");
  if (!name) return false;
  outputName = *name;
  const int result = CheckFile(p, outputName, "dem");
  if (result > NameCheck::NoSuchFile || IsLoadedDemo(p, outputName)) return false;
  s.SetScrollRegion();
  s.Clear();
  if (result == NameCheck::NoSuchFile || AskYes(p, row, "Overwrite " + UpperCase(outputName))) return true;
  NormalColours(s);
  s.Clear();
  s.ResetScrollRegion();
  return false;
}

// The questions of one pass, each two rows below the one before; false
// when the user does not proceed.
bool AskQuestions(Program& p, const std::string& outputName, int row, SaveAnswers& answers) {
  const FrameStore& store = p.store;
  if (store.ModeCount() > 0)
    answers.WithModes = store.ModesEdited() || AskYes(p, row, "Save " + UpperCase(outputName) + " with modes");
  answers.CentreMessages = AskYes(p, row, "Messages centered");
  answers.StartupCopy = AskYes(p, row, "Save as startup demo");
  const bool proceed = AskYes(p, row, "Proceed");
  if (!proceed) NormalColours(p.screen);
  p.screen.ResetScrollRegion();
  return proceed;
}

const KeyHelp SaveMenuHelp[] = {
    {"S", "select the output demo, then answer the questions"},
    {"L", "list the demo files (*.dem) of this directory"},
    {"Esc", "back to the main menu; nothing is written"},
    {"F1, ?", "this help"},
};

}  // namespace

void SaveDemo(Program& p, std::string& outputName) {
  p.shell.ModuleName = SaveModule;
  Screen& s = p.screen;
  for (;;) {
    int row = 6;
    outputName = NoCRMenu(p, "SAVE Menu", "(S)elect output file, (L)ist demo's or <esc> for main menu",
                          DemoInformation(p.store), "sl" + Escape, SaveMenuHelp);
    if (outputName == Escape) return;
    if (outputName == "L") {
      s.SetScrollRegion();
      FileListing(p, "*.dem");
      s.ResetScrollRegion();
      continue;
    }
    SaveAnswers answers;
    if (!ChooseOutput(p, outputName, row) || !AskQuestions(p, outputName, row, answers)) continue;
    if (!WriteDemo(p, outputName, answers)) return;
    s.ResetScrollRegion();
    NormalColours(s);
    s.Clear();
    SuccessfulExit(p);
  }
}

bool WriteDemo(Program& p, const std::string& outputName, const SaveAnswers& answers) {
  const SaveOutcome outcome = SaveStore(EngineOf(p), p.files, {outputName, answers, ReadBack::Refuse});
  if (outcome.target) throw *outcome.target;
  // A frame that the loader would not read back as it stands is named in a
  // warning, and the save goes back to the main menu, so the user can mend
  // the frame and save again.
  if (outcome.refused) SpacebarWarning(p, outcome.unreadable->Message());
  return !outcome.refused;
}

}  // namespace korvane
