// Start-up, load menu and main menu.
#include "shell/main_program.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "demo/loader.h"
#include "demo/save_mark.h"
#include "demo/writer.h"
#include "frames/comment_import.h"
#include "frames/frame_menu.h"
#include "shell/dialogs.h"
#include "shell/name_checks.h"
#include "shell/numbers.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/texts.h"
#include "shell/keys.h"
#include "splice/utility.h"
#include "translate/macro_list.h"
#include "translate/marking.h"
#include "translate/translator.h"

namespace korvane {
namespace {

// The notice on the load menu's row 3.
const std::string LoadMenuNotice = "Demo files of the current directory";

// True only for a yes; the keys are offered in lower case, but the answer comes back in upper
// case.
bool QuitWarning(Program& p) {
  return Warning(p, true, "WARNING!", "You are about to quit without saving!", "Proceed anyway? (Y/N):", "yn") == "Y";
}

}  // namespace

// The module name is set before the macro list is read, because the report of a failure there
// prints it.
void StartUp(Program& p) {
  p.shell.ModuleName = "Main module";
  p.shell.ProgramTitle = "KORVANE v 1.0";
  p.screen.Clear();
  p.store.MarkBase = SaveMarkBase;
  LoadMacroList(p);
}

// Loops until CheckFile returns 0 for a typed name, and only then loads the demo. DemoName first
// holds the menu key and is then overwritten by the typed name, so it is a real demo name only
// after the loop.
void LoadMenu(Program& p) {
  FrameStore& store = p.store;
  for (;;) {
    // Cleared on each pass, so also after a listing, a utility or a rejected name.
    store.MotionTranslated = false;
    store.PlainMarkCount = 0;
    store.MotionMarkCount = 0;
    store.DemoName = NoCRMenu(p, "Load Menu", "(S)elect demo, (L)ist demo's, (U)tilities, or (Q)uit",
                              LoadMenuNotice, "sluq");
    if (store.DemoName == "Q") {
      if (QuitWarning(p)) SuccessfulExit(p);
      continue;
    }
    if (store.DemoName == "L") {
      p.screen.SetScrollRegion();
      FileListing(p, "*.dem");
      p.screen.ResetScrollRegion();
      continue;
    }
    if (store.DemoName == "U") {
      Utility(p);
      continue;
    }
    p.screen.Locate(3, 4);
    p.screen.Colour(15, 4, 3);
    store.DemoName = TypedValue(p, " Please enter name of demo to load: ");
    NormalColours(p.screen);
    if (CheckFile(p, store.DemoName, "dem") == 0) break;
  }
  LoadDemo(p, store.DemoName);
  NormalColours(p.screen);
  p.screen.Clear();
  // The cut range starts as the whole demo, which needs the frame count that loading has set: 500
  // frames give 1 to 500.
  store.CutFrom = 1;
  store.CutTo = store.FrameCount;
}

std::string MainMenuInformation(const Program& p) {
  return p.store.DemoName + "    " + StripBlanks(NumberText(p.store.FrameCount)) + "/" +
         StripBlanks(RealText(p.store.DemoLength));
}

void PrintMacroList(Program& p) {
  for (int i = 1; i <= p.macros.MacroCount; ++i) {
    std::string line = PrintedNumber(i);
    // The max keeps resize from cutting a number text longer than the zone; a shorter one is
    // padded, so the name starts in column 15.
    line.resize(std::max<std::size_t>(line.size(), 14), ' ');  // print zones of 14 columns
    p.platform.printer.PrintLine(line + p.macros.entries[i].MacroName);
  }
}

// Has no normal return: the loop is left only by an exception, ProgramEnded from a confirmed quit
// or a failure on its way to RunProgram. The status report is printed again before each key, so it
// shows what the last command changed.
void MainMenu(Program& p) {
  FrameStore& store = p.store;
  // A key added here needs a case in the switch below, or pressing it ends the run with error 39.
  const std::string validKeys = std::string("qsivtm") + TabKey + CtrlUKey + CtrlPKey;
  for (;;) {
    const std::string label = std::string("  (") + StatusSign(store) + ")  Com:" + NumberText(store.CommentCount) +
                              "  Key:" + NumberText(store.KeyTotal) + "  Modes:" + NumberText(store.ModeCount) +
                              "  Frames";
    PrintFrame(p, store.DemoName + " status report...", label, store.FrameCount);
    const std::string key = NoCRMenu(p, "Main Menu", "(V)iew, (I)mport, (T)ranslate, (M)ark, (S)ave or (Q)uit",
                                     MainMenuInformation(p), validKeys);
    switch (key[0]) {
      case 'Q':
        if (QuitWarning(p)) SuccessfulExit(p);
        break;
      case 'S':
        // The question comes only when changes are untranslated. Any answer but yes leaves the
        // switch, not the loop, so nothing is saved and the menu returns.
        if (store.UntranslatedChanges &&
            Warning(p, true, "WARNING!", "You have not (T)ranslated changes", "Proceed anyway? (Y/N):", "yn") != "Y")
          break;
        SaveDemo(p, p.shell.OutputName);
        break;
      case 'V': FrameMenu(p); break;
      case 'T':
        Translate(p);
        // Cleared only once Translate has returned; if it throws, the flag stays set.
        store.UntranslatedChanges = false;
        break;
      case 'M': Mark(p, -1); break;
      case CtrlUKey: Mark(p, 0); break;
      case 'I': ImportCommentList(p, false); break;
      case TabKey: ImportCommentList(p, true); break;
      case CtrlPKey: PrintMacroList(p); break;
      default: throw ErrorCode(39);
    }
  }
}

// Every handler turns its exception into a status and a last line. A ProgramEnded passes through
// unchanged, as its thrower has already written the line; the others go through ErrorReport and
// end with status 1.
ProgramEnded RunProgram(Program& p) {
  try {
    StartUp(p);
    LoadMenu(p);
    MainMenu(p);
    throw ErrorCode(39);
  } catch (const ProgramEnded& ended) {
    return ended;
  } catch (const ErrorCode& error) {
    return ProgramEnded{1, ErrorReport(p, error.code())};
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as code 7.
    return ProgramEnded{1, ErrorReport(p, 7)};
  } catch (const std::system_error& error) {
    // A file operation that failed in the standard library's own way.
    return ProgramEnded{1, ErrorReport(p, FileErrorCode(error.code().value()))};
  }
}

}  // namespace korvane
