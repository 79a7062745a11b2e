// The error report, the abort messages and the successful exit.
#include "editor/shell/error_report.h"

#include <new>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/numbers.h"
#include "editor/shell/dialogs.h"
#include "editor/shell/program.h"

namespace korvane {

// Ends a run by way of ProgramEnded: AbortRun and SuccessfulExit write their last line and throw
// it, while ErrorEnd returns it to its caller. FailureCode turns the exception being handled into
// the number that ErrorReport prints, together with the module, menu title and key that the
// dialogs last stored in the shell state.
void AbortRun(Program& p, const std::string& message) {
  p.screen.Print(message);
  p.screen.NewLine();
  throw ProgramEnded{1, message};
}

void SuccessfulExit(Program& p) {
  Screen& s = p.screen;
  s.ResetScrollRegion();
  s.Colour(7, 0);
  s.Clear();
  const std::string line = p.shell.ProgramTitle + ": successful exit";
  PrintAt(s, 1, 1, line);
  s.NewLine();
  throw ProgramEnded{0, line, {}, true};
}

int FailureCode() {
  try {
    // Rethrows the current exception so that its type can be matched below; called outside a
    // handler, it would end the process through std::terminate.
    throw;
  } catch (const ErrorCode& error) {
    return error.code();
  } catch (const std::bad_alloc&) {
    return NumberOf(ErrorNumber::OutOfMemory);
  } catch (const std::system_error& error) {
    return NumberOf(FileErrorNumber(error.code().value()));
  }
}

std::string ErrorReport(Program& p, int code) {
  p.platform.speaker.Tone(1500, 1);
  p.platform.speaker.Alert();
  const std::string line = "Error code - " + PrintedNumber(code) + " in " + std::string(p.shell.ModuleName) + " from " +
                           p.shell.LastMenuTitle + "(" + p.shell.LastMenuKey + ")";
  Screen& s = p.screen;
  // A full row leaves the cursor past the last column, so the report starts on the next one.
  if (s.CursorColumn() > ScreenColumns) s.NewLine();
  s.Print(line);
  s.NewLine();
  return line;
}

ProgramEnded ErrorEnd(Program& p, int code, const std::string& file) {
  std::string report = ErrorReport(p, code);
  return ProgramEnded{1, std::move(report), "korvane: " + ErrorInWords(code, file)};
}

}  // namespace korvane
