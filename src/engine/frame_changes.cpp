// The comment and key-series replacements and Ctrl-K; each replacement
// leaves the demo with untranslated changes, also when nothing differs;
// every change leaves it with unsaved ones.
#include "engine/frame_changes.h"

#include "base/numbers.h"
#include "format/record_layout.h"

namespace korvane {

std::string ParseKeySeries(std::string_view line) {
  std::string series;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    const double code = RoundHalfEven(NumberValue(line.substr(start, comma - start)));
    // 132 would open a comment in the saved demo, so no series can hold it.
    if (code >= 0 && code <= 255 && code != CommentStart) series += static_cast<char>(static_cast<unsigned char>(code));
    if (comma == std::string_view::npos) return series;
    start = comma + 1;
  }
}

void ReplaceComment(FrameStore& store, int frame, const std::string& line) {
  store.FrameComment(frame) = line.substr(0, CommentLimit);
  store.UntranslatedChanges = true;
  store.UnsavedChanges = true;
}

void ReplaceKeySeries(FrameStore& store, int frame, std::string_view line) {
  store.FrameKeys(frame) = ParseKeySeries(line);
  store.UntranslatedChanges = true;
  store.UnsavedChanges = true;
}

void ClearAllKeys(FrameStore& store) {
  for (int i = 1; i <= store.FrameCount; ++i) store.FrameKeys(i).clear();
  store.UnsavedChanges = true;
}

}  // namespace korvane
