// SaveDemo: the save menu and its questions; WriteDemo: the saved demo's
// bytes going to the output with the progress line and memory status.
#include "editor/demo/save_menu.h"

#include "base/text_helpers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/error_report.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "engine/demo_save.h"
#include "format/save_targets.h"

namespace korvane {
namespace {

bool AskYes(Program& p, int& row, const std::string& question) {
  const bool yes = YesOrNo(p, row, question + "? (Y/N)", "yn") == "Y";
  row += 2;
  return yes;
}

// Reads and checks the output name; true for a new file, or for an
// existing one the user agrees to overwrite. Nothing is deleted here: the
// old file is replaced only when the new one is complete.
bool ChooseOutput(Program& p, std::string& outputName, int& row) {
  Screen& s = p.screen;
  s.Locate(3, 4);
  s.Colour(15, 4, 3);
  outputName = TypedValue(p, " Please enter name of demo: ");
  NormalColours(s);
  const int result = CheckFile(p, outputName, "dem");
  if (result > NameCheck::NoSuchFile || outputName == p.store.DemoName) return false;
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
  if (store.ModeCount > 0)
    answers.WithModes = store.ModesEdited || AskYes(p, row, "Save " + UpperCase(outputName) + " with modes");
  answers.CentreMessages = AskYes(p, row, "Messages centered");
  answers.StartupCopy = AskYes(p, row, "Save as startup demo");
  const bool proceed = AskYes(p, row, "Proceed");
  if (!proceed) NormalColours(p.screen);
  p.screen.ResetScrollRegion();
  return proceed;
}

}  // namespace

void SaveDemo(Program& p, std::string& outputName) {
  p.shell.ModuleName = "SaveDemo module";
  Screen& s = p.screen;
  for (;;) {
    int row = 6;
    outputName = NoCRMenu(p, "SAVE Menu", "(S)elect output file, (L)ist demo's or <esc> for main menu",
                          DemoInformation(p.store), "sl" + Escape);
    if (outputName == Escape) return;
    if (outputName == "L") {
      s.SetScrollRegion();
      FileListing(p, "*.dem");
      s.ResetScrollRegion();
      continue;
    }
    SaveAnswers answers;
    if (!ChooseOutput(p, outputName, row) || !AskQuestions(p, outputName, row, answers)) continue;
    WriteDemo(p, outputName, answers);
    s.ResetScrollRegion();
    NormalColours(s);
    s.Clear();
    SuccessfulExit(p);
  }
}

void WriteDemo(Program& p, const std::string& outputName, const SaveAnswers& answers) {
  // The writing is SaveDemo's own work; the menu's dialogs have recorded
  // their names since SaveDemo was entered.
  p.shell.ModuleName = "SaveDemo module";
  FrameStore& store = p.store;
  const Bytes source = answers.WithModes ? p.files.ReadAll(store.DemoName) : Bytes();
  std::string title = "Writing " + UpperCase(outputName);
  PrintFrame(p, title, "Frame", 0);
  SaveTargets targets(p.files, outputName, answers.StartupCopy);
  WriteDemoTo(EngineOf(p), title, source, answers, targets);
}

}  // namespace korvane
