// Arbitrary bytes as a demo file for korvane-dem: the text of any file must
// build back into the very same bytes, and its info report must be made
// without a fault, and so must its picture and its table. The same bytes
// read as a text must build or give a TextError. A mismatch or a refused dump is a finding (std::abort).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demtool/demo_info.h"
#include "demtool/demo_plot.h"
#include "demtool/demo_table.h"
#include "demtool/loaded_demo.h"
#include "demtool/text_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    if (BuildDemo(DumpDemo(bytes)) != bytes) std::abort();
  } catch (const TextError&) {
    std::abort();
  }
  const auto length = static_cast<std::int64_t>(size);
  const LoadedDemo loaded = LoadedDemoOf(DemoFile{Bytes(bytes), length});
  InfoReport("FUZZ.DEM", {length}, loaded.summary);
  PlotDemo(loaded, {"FUZZ.DEM", DefaultPlotWidth, {"gear up"}});
  DemoTable(loaded, {true, true});
  try {
    BuildDemo(bytes);
  } catch (const TextError&) {
  }
  return 0;
}
