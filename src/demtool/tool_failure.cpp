// The failure of the exception being handled, and the words of a failed
// write's error code.
#include "demtool/tool_failure.h"

#include <new>

#include "base/errors.h"
#include "demtool/tool_constants.h"

namespace korvane {

ToolFailure FailureOfCurrentException() {
  try {
    throw;
  } catch (const ToolFailure& failure) {
    return failure;
  } catch (const ErrorCode& error) {
    return {ToolBadInput, ErrorInWords(error.code())};
  } catch (const std::bad_alloc&) {
    return {ToolBadInput, FaultText(NumberOf(ErrorNumber::OutOfMemory))};
  }
}

std::string WriteFaultText(int code) {
  if (code == NumberOf(ErrorNumber::FileNotFound)) return "no such directory (error code " + std::to_string(code) + ")";
  return FaultText(code);
}

}  // namespace korvane
