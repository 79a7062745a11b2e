// The ways a run ends: the error report of a numbered failure, the loader's
// own abort messages, and the successful exit.
#pragma once

#include <string>

namespace korvane {

struct Program;

// Thrown when the run is over: the exit status, the last line written and,
// after a numbered failure, the same in words for the shell. A successful
// exit leaves nothing unsaved, whatever signal then sets its status.
struct ProgramEnded {
  int status;
  std::string lastLine;
  std::string wordsLine{};
  bool successfulExit = false;
};

// Prints the message at the cursor, ends the line and ends the run with
// exit status 1 (the loader's and mode check's numbered messages).
[[noreturn]] void AbortRun(Program& p, const std::string& message);

// Clears the screen, writes "KORVANE v 1.0: successful exit" on row 1 and
// ends the run with status 0.
[[noreturn]] void SuccessfulExit(Program& p);

// Inside a catch block: the error code of the failure being handled, the
// one an ErrorCode carries, 7 for exhausted memory, or that of a file
// operation that failed in the standard library's own way. Anything else
// is thrown on.
int FailureCode();

// Sounds the error tone and writes the report line at the cursor; returns
// the line. Status 1 follows.
std::string ErrorReport(Program& p, int code);

// The end of a run by a numbered failure: the error report on the screen,
// then "korvane: error 53: file not found: KORVANE.KEY" in words.
ProgramEnded ErrorEnd(Program& p, int code, const std::string& file = {});

}  // namespace korvane
