// The ways a run ends: a numbered failure carried up to the one error report,
// the loader's own abort messages, and the successful exit.
#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

struct Program;

// A failure with its numeric code (5 argument out of range, 9 subscript,
// 53 file not found, 61 disk full, ...); caught once, at the top.
class ErrorCode : public std::runtime_error {
 public:
  explicit ErrorCode(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// Thrown when the run is over; carries the last line the program wrote and
// the exit status.
struct ProgramEnded {
  int status;
  std::string lastLine;
};

// Maps an errno value of a failed file operation to its error code.
int FileErrorCode(int errnoValue);
[[noreturn]] void ThrowFileError(int errnoValue);

// Prints the message at the cursor, ends the line and ends the run with
// exit status 1 (the loader's and mode check's numbered messages).
[[noreturn]] void AbortRun(Program& p, const std::string& message);

// Clears the screen, writes "KORVANE v 1.0: successful exit" on row 1 and
// ends the run with status 0.
[[noreturn]] void SuccessfulExit(Program& p);

// Sounds the error tone and writes the report line at the cursor; returns
// the line. Status 1 follows.
std::string ErrorReport(Program& p, int code);

}  // namespace korvane
