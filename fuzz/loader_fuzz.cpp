// Arbitrary bytes as a demo file for LoadDemo and as KORVANE.KEY for
// LoadMacroList. Ending with an error code or a numbered message is a
// normal outcome; a crash, undefined behaviour, a hang or a wait for a key
// (neither ever waits) is a finding.
#include <cstdint>
#include <cstdlib>

#include "editor/demo/load_demo.h"
#include "editor/shell/error_report.h"
#include "editor/translate/load_macro_list.h"
#include "format/demo_scan.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  for (bool demo : {true, false}) {
    fuzz::FuzzProgram f;
    f.WriteFile(demo ? "FUZZ.DEM" : "KORVANE.KEY", data, size);
    try {
      if (demo) {
        LoadDemo(f.p, "FUZZ.DEM");
      } else {
        LoadMacroList(f.p);
      }
    } catch (const ErrorCode&) {
    } catch (const ProgramEnded&) {
    } catch (const NoMoreKeys&) {
      std::abort();
    }
  }
  return 0;
}
