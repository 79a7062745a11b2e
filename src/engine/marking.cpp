// Mark: one pass over the frames putting or taking away the "#" marks.
#include "engine/marking.h"

#include <charconv>
#include <string>

#include "engine/engine.h"

namespace korvane {
namespace {

// The mark of a frame: "#" and the frame's number, written into its comment
// in one piece.
void PutMark(std::string& comment, std::int16_t frame) {
  char mark[8] = {'#'};
  comment.assign(mark, std::to_chars(mark + 1, mark + sizeof mark, frame).ptr);
}

}  // namespace

const DemoChange& Mark(const Engine& e, MarkFlag markFlag) {
  e.report.Enter("Mark module");
  const FrameStore& store = e.store;
  ChangeRecorder change(e.store);
  ProgressLoop progress{"Marking " + store.DemoName(), "Frame"};
  const std::int16_t count = store.FrameCount();
  for (std::int16_t f = 1; f <= count; ++f) {
    e.report.Progress(progress, f);
    e.report.Memory();
    const std::string& comment = store.FrameComment(f);
    if (markFlag == MarkFlag::Mark) {
      if (comment.empty()) PutMark(change.Comment(f), f);
    } else if (IsFrameLabel(comment)) {
      change.Comment(f).clear();
    }
  }
  return MadeChange(e, {markFlag == MarkFlag::Mark ? EditStep::Mark : EditStep::Unmark, ""}, change, e.commands);
}

}  // namespace korvane
