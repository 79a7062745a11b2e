// The failures that end a korvane-dem command: an exit status with the
// one-line message, and the words for the error code of a failed write.
#pragma once

#include <string>

namespace korvane {

struct ToolFailure {
  int status;
  std::string message;
};

// The words and the number of an error code for a failed write, where a missing file can only be a missing
// directory on the way to it: "no such directory (error code 53)".
std::string WriteFaultText(int code);

}  // namespace korvane
