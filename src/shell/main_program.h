// The main program: start-up, the load menu, the main menu with its status
// report, and the one place where every way of ending a run is handled.
#pragma once

#include <string>

#include "shell/errors.h"

namespace korvane {

struct Program;

// Runs the editor until it ends; never throws. The result carries the exit
// status and the last line written (to show again on the shell).
ProgramEnded RunProgram(Program& p);

// The parts of a run, for tests that start past the load menu.
void StartUp(Program& p);
void LoadMenu(Program& p);
void MainMenu(Program& p);
// "+" or "-", and the information line of the main menu.
std::string MainMenuInformation(const Program& p);
void PrintMacroList(Program& p);

}  // namespace korvane
