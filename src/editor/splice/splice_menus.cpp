// Utility: the splicing menus, the choice of the two input files and of the
// output demo, and the warnings that refuse a choice.
#include "editor/splice/splice_menus.h"

#include <optional>
#include <string>

#include "base/text_helpers.h"
#include "editor/demo/mode_check.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/name_checks.h"
#include "editor/shell/program.h"
#include "editor/splice/splice_run.h"

namespace korvane {
namespace {

const std::string MenuTitle = "Splicing Menu";
const std::string ImproperSelection = ": Improper selection";

// A refused name is shown as typed, but cut so that the status line of both
// names and the warning about one still fit their rows: a long typed name
// would otherwise end the run with an error instead of being refused.
constexpr std::size_t ShownNameLength = 36;
constexpr std::size_t MaxMessageLength = 73;

std::string Shown(const std::string& name, std::size_t length) { return name.substr(0, length); }


void ImproperWarning(Program& p, const std::string& name) {
  SpacebarWarning(p, Shown(name, MaxMessageLength - ImproperSelection.size()) + ImproperSelection);
}

std::string StatusLine(const FileSlot& first, const FileSlot& second) {
  return "1:" + Shown(first.name, ShownNameLength) + " 2:" + Shown(second.name, ShownNameLength);
}

void ListFiles(Program& p, const std::string& pattern) {
  p.screen.SetScrollRegion();
  p.screen.Clear();
  FileListing(p, pattern);
  p.screen.ResetScrollRegion();
}

// The slot is selected once its name passes the name check; its leading
// mode record, if any, is then classified.
void TakeFile(Program& p, FileSlot& slot) {
  slot.status = CheckFile(p, slot.name, slot.extension);
  if (slot.status != NameCheck::Exists) {
    ImproperWarning(p, slot.name);
    return;
  }
  slot.modeResult = ModeStats(p, 1, slot.name, 1);
}

// A first file named without an extension is the demo of that name where
// there is one, and otherwise the mode file.
std::string DemoOrMode(Program& p, const std::string& name) {
  std::string demo = name;
  return CheckFile(p, demo, "DEM") == NameCheck::Exists ? "DEM" : "MOD";
}

// The first file is a mode file or a demo. A demo that ends with a mode
// record is told apart here, for the plan. Esc keeps the slot as it was.
void ChooseFirstFile(Program& p, FileSlot& slot) {
  const std::optional<std::string> name = MenuBarValue(p, "Name of first file: ");
  if (!name) return;
  slot = FileSlot{};
  slot.name = *name;
  slot.extension = CheckExt(p, slot.name);
  if (slot.extension.empty()) slot.extension = DemoOrMode(p, slot.name);
  if (slot.extension != "MOD" && slot.extension != "DEM") {
    SpacebarWarning(p, "Must be demo or mode");
    return;
  }
  TakeFile(p, slot);
  if (slot.Selected() && slot.extension == "DEM") slot.trailingModePos = TrailingModePos(p.files, slot.name);
}

// The second file is always a demo; its extension may be left out. Esc
// keeps the slot as it was.
void ChooseSecondFile(Program& p, FileSlot& slot) {
  const std::optional<std::string> name = MenuBarValue(p, "Name of second file: ");
  if (!name) return;
  slot = FileSlot{};
  slot.name = *name;
  slot.extension = CheckExt(p, slot.name);
  if (slot.extension.empty()) slot.extension = "DEM";
  if (slot.extension != "DEM") {
    SpacebarWarning(p, "Must be demo");
    return;
  }
  TakeFile(p, slot);
}

// True when the output name is accepted, false after Esc. The output is
// NAME.DEM whatever extension is typed, and never one of the inputs.
bool ChooseOutput(Program& p, const FileSlot& first, const FileSlot& second, std::string& outputName) {
  const std::optional<std::string> name = MenuBarValue(p, "Name of output file: ");
  if (!name) return false;
  outputName = *name;
  const int result = CheckFile(p, outputName, "DEM");
  if (result > NameCheck::NoSuchFile || outputName == first.name || outputName == second.name) {
    ImproperWarning(p, outputName);
    return false;
  }
  if (result == NameCheck::NoSuchFile) return true;
  p.screen.SetScrollRegion();
  const bool overwrite = YesOrNo(p, 8, "Overwrite " + UpperCase(outputName) + "? (Y/N)", "yn") == "Y";
  if (!overwrite) {
    NormalColours(p.screen);
    p.screen.Clear();
  }
  p.screen.ResetScrollRegion();
  return overwrite;
}

const KeyHelp InputMenuHelp[] = {
    {"1", "first file: a demo, or a mode file (.MOD)"},
    {"2", "second file: the demo that follows it"},
    {"M", "list the mode files (*.MOD)"},
    {"D", "list the demo files (*.dem)"},
    {"Esc", "back to the load menu; nothing is written"},
    {"F1, ?", "this help"},
};

const KeyHelp OutputMenuHelp[] = {
    {"O", "select the output demo and splice"},
    {"D", "list the demo files (*.dem)"},
    {"Esc", "back to the load menu; nothing is written"},
    {"F1, ?", "this help"},
};

}  // namespace

void Utility(Program& p) {
  p.shell.ModuleName = "Utility module";
  FileSlot first, second;
  while (!(first.Selected() && second.Selected())) {
    p.screen.ResetScrollRegion();
    const std::string key =
        NoCRMenu(p, MenuTitle, "select (1)st or (2)nd file, list (M)ode or (D)emo files, or <esc>",
                 StatusLine(first, second), "12md" + Escape, InputMenuHelp);
    if (key == Escape) return;
    if (key == "M") ListFiles(p, "*.MOD");
    if (key == "D") ListFiles(p, "*.dem");
    if (key == "1") ChooseFirstFile(p, first);
    if (key == "2") ChooseSecondFile(p, second);
  }

  const SplicePlan plan = MakeSplicePlan(p, first, second);
  std::string outputName;
  for (;;) {
    const std::string key = NoCRMenu(p, MenuTitle, "select (O)utput file, list (D)emo files, <esc> to exit",
                                     StatusLine(first, second), "od" + Escape, OutputMenuHelp);
    if (key == Escape) return;
    if (key == "D") ListFiles(p, "*.dem");
    if (key == "O" && ChooseOutput(p, first, second, outputName)) break;
  }

  // A mode file in front of a demo that already begins with a mode record
  // has no plan: it is refused only now, once the output is named, so that
  // the user has seen the proposal; nothing is written.
  if (!plan.Decided()) {
    SpacebarWarning(p, "Mode file and moded demo cannot be spliced");
    return;
  }
  Splice(p, plan, first, second, outputName);
}

}  // namespace korvane
