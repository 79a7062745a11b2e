// Arbitrary bytes as the comment list RACE.BRD of a small loaded demo, read
// through the main menu's import. A failure with its error code is a normal
// outcome; any other code, a crash or a screen left in a broken state is not.
#include <cstdint>
#include <cstdlib>

#include "editor/frames/list_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  fuzz::FuzzProgram f(" ");  // the space bar is all the not-found warning waits for
  f.WriteFile("RACE.BRD", data, size);
  Program& p = f.p;
  FrameRecord frame;
  frame.Seconds = 1;
  p.store.StartLoad("RACE.DEM", Bytes(), 120);
  for (int i = 1; i <= 3; ++i) p.store.TakeFrame(frame, "", i == 2 ? "climb" : "", SaveMark::None);
  p.store.FinishLoad();
  try {
    ImportCommentList(p, CommentList::Own);
  } catch (const ErrorCode& error) {
    // A frame number outside 16 bits, above 2000, or a list without its end.
    if (error.code() != 6 && error.code() != 9 && error.code() != 62) std::abort();
    return 0;
  }
  if (p.screen.ScrollRegionSet() || p.screen.Background() != 7) std::abort();
  if (p.store.UntranslatedChanges() != (size > 0)) std::abort();
  return 0;
}
