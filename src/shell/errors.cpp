// The error report, the abort messages and the successful exit.
#include "shell/errors.h"

#include <cerrno>

#include "shell/dialogs.h"
#include "shell/numbers.h"
#include "shell/program.h"

namespace korvane {

// Turns failures and the wish to quit into exceptions that unwind the run. A failed file operation
// passes its errno value through a table to a numbered ErrorCode, while an abort or a successful
// exit writes its last line first and throws ProgramEnded with that line and a status. ErrorReport
// throws nothing itself: it prints the code with the module and the last menu's title and key, so
// these must be set before a failure.
ErrorCode::ErrorCode(int code) : std::runtime_error("error code " + std::to_string(code)), code_(code) {}

int FileErrorCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return 53;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EIO: return 57;
    case EMFILE:
    case ENFILE: return 67;
    case ENAMETOOLONG:
    case EINVAL: return 64;
    case ENOTDIR: return 76;
    case ENXIO:
    case ENODEV: return 68;
    // Any errno value not listed above, 0 included, becomes 75.
    default: return 75;
  }
}

void ThrowFileError(int errnoValue) { throw ErrorCode(FileErrorCode(errnoValue)); }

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
  throw ProgramEnded{0, line};
}

std::string ErrorReport(Program& p, int code) {
  p.platform.speaker.Tone(1500, 1);
  p.platform.speaker.Alert();
  const std::string line = "Error code - " + PrintedNumber(code) + " in " + p.shell.ModuleName + " from " +
                           p.shell.LastMenuTitle + "(" + p.shell.LastMenuKey + ")";
  Screen& s = p.screen;
  // A column beyond ScreenColumns means the row is full, so the report starts on a new one.
  if (s.CursorColumn() > ScreenColumns) s.NewLine();
  s.Print(line);
  s.NewLine();
  return line;
}

}  // namespace korvane
