// The words of the error codes that korvane-dem reports.
#include "demtool/tool_failure.h"

#include "base/errors.h"

namespace korvane {

std::string FaultText(int code) {
  return std::string(ErrorWords(code)) + " (error code " + std::to_string(code) + ")";
}

std::string WriteFaultText(int code) {
  if (code == NumberOf(ErrorNumber::FileNotFound)) return "no such directory (error code " + std::to_string(code) + ")";
  return FaultText(code);
}

}  // namespace korvane
