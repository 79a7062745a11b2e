// The main program: start-up, the load menu, the main menu with its status
// report, and the one place where every way of ending a run is handled.
#pragma once

#include <string>

#include "editor/shell/error_report.h"

namespace korvane {

struct Program;

// Runs the editor until it ends and returns how (a stop, and a failure no
// code stands for, are thrown on). A start demo, a file of the directory
// of any name, is loaded without the load menu.
ProgramEnded RunProgram(Program& p, const std::string& startDemo = {});

// The parts of a run, for tests that start past the load menu.
void StartUp(Program& p);
void LoadMenu(Program& p);
// Loads the demo, or its recovery copy when the user takes that instead,
// and clears the screen: what follows the choice of a demo, once per run.
void EnterDemo(Program& p, const std::string& demoName);
// The main menu, until the run ends (by a throw).
[[noreturn]] void MainMenu(Program& p);
// Ctrl-P: the number and name of every MACRO command in use, one printer line each.
void PrintMacroList(Program& p);

}  // namespace korvane
