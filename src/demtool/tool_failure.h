// The failures that end a korvane-dem command: an exit status with the
// one-line message, and the words for the error code of a failed write.
#pragma once

#include <string>

namespace korvane {

struct ToolFailure {
  int status;
  std::string message;
};

// Called in a catch block: the failure the exception being handled ends
// the command with, a file error or a lack of memory in words with status
// ToolBadInput; any other exception passes on.
ToolFailure FailureOfCurrentException();

// Runs a command whose findings are its status 1 (check, diff): any failure
// of it ends with the status of trouble instead, in the same words.
template <typename Run>
int WithTroubleStatus(int trouble, Run run);

// The words and the number of an error code for a failed write, where a missing file can only be a missing
// directory on the way to it: "no such directory (error code 53)".
std::string WriteFaultText(int code);

}  // namespace korvane

template <typename Run>
int korvane::WithTroubleStatus(int trouble, Run run) {
  try {
    return run();
  } catch (...) {
    throw ToolFailure{trouble, FailureOfCurrentException().message};
  }
}
