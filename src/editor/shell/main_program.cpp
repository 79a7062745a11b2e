// Start-up, load menu and main menu.
#include "editor/shell/main_program.h"

#include <algorithm>
#include <optional>

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/demo/load_demo.h"
#include "editor/demo/recovery_copy.h"
#include "editor/demo/save_menu.h"
#include "editor/frames/list_import.h"
#include "editor/frames/frame_menu.h"
#include "editor/history/history_screen.h"
#include "editor/history/undo_redo.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"
#include "editor/splice/splice_menus.h"
#include "editor/translate/check_report.h"
#include "editor/translate/load_macro_list.h"
#include "engine/demo_load.h"
#include "editor/translate/command_passes.h"
#include "format/save_mark.h"
#include "platform/stop_signals.h"

namespace korvane {
namespace {

// The notice on the load menu's row 3. It is short enough that a name
// typed at the load prompt, up to NAME.DEM of 8 characters and a
// three-letter extension, ends well before it.
const std::string LoadMenuNotice = "F1 or ? lists the keys";

const KeyHelp LoadMenuHelp[] = {
    {"S", "select a demo by name (up to 8 characters) and load"},
    {"L", "list the demo files (*.dem) of this directory"},
    {"U", "utilities: splice two files into a new demo"},
    {"Q", "quit (asks first)"},
    {"F1, ?", "this help"},
};

const KeyHelp MainMenuHelp[] = {
    {"V", "view the frames and edit their comments and keys"},
    {"I", "import the comment list NAME.BRD of this demo"},
    {"Tab", "import the shared comment list universe.brd"},
    {"T", "translate the commands written as comments"},
    {"C", "check those commands first; changes nothing"},
    {"M", "mark every frame without a comment with #number"},
    {"Ctrl-U", "unmark: clear the short comments beginning with #"},
    {"Ctrl-P", "print the MACRO command list of KORVANE.KEY"},
    {"U, R", "undo the last change, redo the one undone"},
    {"H", "the history of changes, as korvane-dem edit steps"},
    {"S", "save the demo; a completed save ends the run"},
    {"Q", "quit without saving (asks first)"},
    {"F1, ?", "this help"},
};

// A stop signal noted after the last look for one (during a save's
// commit, which holds it) still ends the run as a stop, once the save is
// complete.
ProgramEnded WithNotedStop(ProgramEnded ended) {
  if (const int signal = NotedStopSignal(); signal != 0 && ended.successfulExit) {
    ended.status = 128 + signal;
    ended.wordsLine = StopLine(signal);
  }
  return ended;
}

bool QuitWarning(Program& p) {
  return Warning(p, WaitFlag::Wait, "WARNING!", "You are about to quit without saving!", "Proceed anyway? (Y/N):", "yn") == "Y";
}

}  // namespace

void StartUp(Program& p) {
  p.shell.ModuleName = "Main module";
  p.shell.ProgramTitle = "KORVANE v 1.0";
  p.screen.Clear();
  p.files.RemoveStaleTemporaries();
  LoadMacroList(p);
}

void LoadMenu(Program& p) {
  std::string demoName;
  for (;;) {
    demoName = NoCRMenu(p, "Load Menu", "(S)elect demo, (L)ist demo's, (U)tilities, or (Q)uit",
                              LoadMenuNotice, "sluq", LoadMenuHelp);
    if (demoName == "Q") {
      if (QuitWarning(p)) SuccessfulExit(p);
      continue;
    }
    if (demoName == "L") {
      p.screen.SetScrollRegion();
      FileListing(p, "*.dem");
      p.screen.ResetScrollRegion();
      continue;
    }
    if (demoName == "U") {
      Utility(p);
      continue;
    }
    const std::optional<std::string> name = MenuBarValue(p, " Please enter name of demo to load: ");
    if (!name) continue;  // Esc: the load menu again
    demoName = *name;
    if (CheckFile(p, demoName, "dem") == NameCheck::Exists) break;
  }
  EnterDemo(p, demoName);
}

void EnterDemo(Program& p, const std::string& demoName) {
  LoadDemo(p, DemoOrItsCopy(p, demoName));
  NormalColours(p.screen);
  p.screen.Clear();
}

void PrintMacroList(Program& p) {
  for (int i = 1; i <= p.macros.MacroCount; ++i) {
    std::string line = PrintedNumber(i);
    line.resize(std::max<std::size_t>(line.size(), 14), ' ');  // print zones of 14 columns
    p.platform.printer.PrintLine(line + p.macros.entries[i].MacroName);
  }
}

void MainMenu(Program& p) {
  const FrameStore& store = p.store;
  // U, R, H and C answer beside the keys the prompt names.
  const std::string validKeys = std::string("qsivtm") + TabKey + CtrlUKey + CtrlPKey + "urhc";
  for (;;) {
    const std::string label = std::string("  (") + StatusSign(store) + ")  Com:" + NumberText(store.CommentCount()) +
                              "  Key:" + NumberText(store.KeyTotal()) + "  Modes:" + NumberText(store.ModeCount()) +
                              "  Frames";
    PrintFrame(p, store.DemoName() + " status report...", label, store.FrameCount());
    const std::string key = NoCRMenu(p, "Main Menu", "(V)iew, (I)mport, (T)ranslate, (M)ark, (S)ave or (Q)uit",
                                     DemoInformation(p.store), validKeys, MainMenuHelp);
    switch (key[0]) {
      case 'Q':
        if (QuitWarning(p)) SuccessfulExit(p);
        break;
      case 'S':
        if (store.UntranslatedChanges() &&
            Warning(p, WaitFlag::Wait, "WARNING!", "You have not (T)ranslated changes", "Proceed anyway? (Y/N):", "yn") != "Y")
          break;
        SaveDemo(p, p.shell.OutputName);
        break;
      case 'V': FrameMenu(p); break;
      case 'T': Translate(p); break;
      case 'M': Mark(p, MarkFlag::Mark); break;
      case CtrlUKey: Mark(p, MarkFlag::Unmark); break;
      case 'I': ImportCommentList(p, CommentList::Own); break;
      case TabKey: ImportCommentList(p, CommentList::Shared); break;
      case CtrlPKey: PrintMacroList(p); break;
      case 'U':
      case 'R': UndoOrRedo(p, key[0] == 'U' ? HistoryStep::Undo : HistoryStep::Redo); break;
      case 'H': HistoryScreen(p); break;
      case 'C': CheckReport(p); break;
      default: throw ErrorCode(ErrorNumber::NoCaseMatches);
    }
  }
}

ProgramEnded RunProgram(Program& p, const std::string& startDemo) {
  try {
    StartUp(p);
    // A demo named on the command line is loaded at once under its own
    // name: that very file, never one whose name differs only in case.
    if (startDemo.empty())
      LoadMenu(p);
    else
      EnterDemo(p, startDemo);
    MainMenu(p);
  } catch (const ProgramEnded& ended) {
    return WithNotedStop(ended);
  } catch (const ErrorCode& error) {
    return ErrorEnd(p, error.code(), error.file());
  } catch (const std::exception&) {
    return ErrorEnd(p, FailureCode());
  }
}

}  // namespace korvane
