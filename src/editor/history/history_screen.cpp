// The history screen, its lines and the writing of the steps file.
#include "editor/history/history_screen.h"

#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "engine/steps_file.h"

namespace korvane {
namespace {

const KeyHelp HistoryHelp[] = {
    {"W", "write the steps to NAME.STP (korvane-dem --steps)"},
    {"any other key", "back to the main menu"},
    {"F1, ?", "this help"},
};

// A word of the command line as a shell takes it: quoted when it holds
// anything but letters, digits and . , = : / + - _
std::string ShellWord(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,=:/+-_") ==
                           std::string::npos)
    return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The whole history as one korvane-dem edit command.
std::string OneCommand(const Program& p) {
  std::string command = "korvane-dem edit " + ShellWord(p.store.DemoName()) + " -o OUT.DEM";
  for (std::size_t i = 0; i < p.history.DoneCount(); ++i)
    for (const std::string& line : StepLines(p.history.Done(i))) {
      const std::size_t blank = line.find(' ');
      command += " " + line.substr(0, blank);
      if (blank != std::string::npos) command += " " + ShellWord(line.substr(blank + 1));
    }
  return command;
}

// Rows 4 to 25: the command, then one step a line, the newest at the bottom
// when they are more than the rows.
void ShowSteps(Program& p) {
  Screen& s = p.screen;
  NormalColours(s);
  s.SetScrollRegion();
  s.Clear();
  s.Locate(5, 1);
  if (p.history.DoneCount() == 0) {
    s.Print(" No change has been made to the demo since it was loaded.");
    s.NewLine();
  } else {
    s.Print(" " + OneCommand(p));
    s.NewLine();
    s.NewLine();
    for (std::size_t i = 0; i < p.history.DoneCount(); ++i)
      for (const std::string& line : StepLines(p.history.Done(i))) {
        s.Print(" " + line);
        s.NewLine();
      }
  }
  s.ResetScrollRegion();
}

void WriteSteps(Program& p) {
  const std::string name = StepsFileName(p.store.DemoName());
  AtomicFile file(p.files, name);
  file.Write(StepsFileText(p.history, p.store.DemoName()));
  file.Commit();
  // A name of the command line may be too long for the message box whole.
  Warning(p, WaitFlag::NoWait, "History...", "Steps written to " + ShownDemoName(name), "", "");
}

}  // namespace

void HistoryScreen(Program& p) {
  ShowSteps(p);
  for (;;) {
    const std::string key = NoCRMenu(p, "History", "(W)rite the steps beside the demo, any other key goes back",
                                     DemoInformation(p.store), "", HistoryHelp);
    if (key != "W") break;
    ShowSteps(p);
    WriteSteps(p);
  }
  NormalColours(p.screen);
  p.screen.Clear();
}

}  // namespace korvane
