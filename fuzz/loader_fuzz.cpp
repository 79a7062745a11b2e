// Arbitrary bytes as a demo file for LoadDemo and as KORVANE.KEY for
// LoadMacroList. Ending with an error code or a numbered message is a
// normal outcome; a crash, undefined behaviour, a hang or a wait for a key
// (neither ever waits) is a finding.
#include <cstdint>
#include <cstdlib>

#include "demo/loader.h"
#include "fuzz_support.h"
#include "translate/macro_list.h"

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
