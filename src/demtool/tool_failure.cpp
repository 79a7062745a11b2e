// The words of a failed write's error code.
#include "demtool/tool_failure.h"

#include "base/errors.h"

namespace korvane {

std::string WriteFaultText(int code) {
  if (code == NumberOf(ErrorNumber::FileNotFound)) return "no such directory (error code " + std::to_string(code) + ")";
  return FaultText(code);
}

}  // namespace korvane
