// The engines' reports on the editor's screen.
#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"
#include "editor/shell/progress.h"

namespace korvane {

void ScreenReport::Enter(const char* moduleName) { p_.shell.ModuleName = moduleName; }

void ScreenReport::Progress(ProgressLoop& loop, std::int16_t number) { PrintFrame(p_, loop, number); }

void ScreenReport::Memory() { CheckMem(p_); }

// The box names no key: any key goes on.
void ScreenReport::Warn(const std::string& message) { Warning(p_, WaitFlag::Wait, "WARNING!", message, "", ""); }

double ScreenReport::SecondsSinceMidnight() { return p_.platform.clock.SecondsSinceMidnight(); }

Engine EngineOf(Program& p) { return Engine{p.store, p.macros, p.commands, p.report, p.history}; }

}  // namespace korvane
