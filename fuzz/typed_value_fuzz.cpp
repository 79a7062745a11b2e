// Typed lines: the value parse and the number a text begins with.
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "editor/shell/dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::string value;
  korvane::ParseTypedValue(line, value);
  const double number = korvane::NumberValue(line);
  (void)korvane::RealText(static_cast<float>(number));
  return 0;
}
