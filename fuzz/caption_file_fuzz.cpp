// Arbitrary bytes as a subtitle file read by korvane-dem edit --captions,
// onto a demo of frames of 1 and 5 seconds. A refusal with its message is a
// normal outcome; anything else thrown, a crash, or captions that land
// outside the demo, twice on a frame or longer than a comment keeps is not.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "demtool/captions.h"
#include "demtool/tool_failure.h"
#include "engine/frame_changes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  FrameStore store;
  store.StartLoad("TIMED.DEM", Bytes(), 120);
  for (int i = 1; i <= 6; ++i) {
    FrameRecord frame;
    frame.Seconds = i % 3 == 0 ? 5 : 1;
    store.TakeFrame(frame, "", "", SaveMark::None);
  }
  store.FinishLoad();
  const std::string file(reinterpret_cast<const char*>(data), size);
  try {
    std::set<int> frames;
    for (const FrameText& caption : CaptionComments(store, ReadCaptions(file), "captions")) {
      if (caption.frame < 1 || caption.frame > store.FrameCount() || !frames.insert(caption.frame).second ||
          caption.comment.size() > CommentLimit)
        std::abort();
    }
  } catch (const CaptionError& error) {
    if (error.line < 1 || error.message.empty()) std::abort();
  } catch (const ToolFailure& failure) {
    if (failure.status != 1) std::abort();
  }
  return 0;
}
