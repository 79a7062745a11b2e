// Laying the scan's passes end to end over the file: every segment starts
// where the one before it ends, so the layout covers the file exactly.
#include "demtool/demo_layout.h"

#include <algorithm>


namespace korvane {
namespace {

class Layout {
 public:
  explicit Layout(std::int64_t length) : fileEnd_(length + 1) {}

  std::int64_t Cursor() const { return cursor_; }

  // A segment from the cursor up to the position given, kept inside the
  // file (Finish leaves out the empty ones).
  Segment& Take(SegmentRole role, std::int64_t end) {
    Segment& segment = segments_.emplace_back();
    segment.Role = role;
    segment.Begin = cursor_;
    segment.End = std::clamp(end, cursor_, fileEnd_);
    cursor_ = segment.End;
    return segment;
  }

  void TakeMode(const ModeScan& mode, int number, int frame) {
    Segment& segment = Take(SegmentRole::Mode, mode.NextPos);
    segment.ModeNumber = number;
    segment.Frame = frame;
    segment.ModeRead = mode;
  }

  // A frame pass: its record up to the next record; a last frame with its
  // closing 0 when the file holds it, then what follows that 0; a frame
  // without a next record with its state block alone (the load reads back).
  void TakeFrame(const LoadPass& pass) {
    const FrameScan& frame = pass.FrameRead;
    const std::int64_t blockEnd = pass.ReadPos + StateBlock::Size;
    std::int64_t end = blockEnd;
    if (frame.Next == NextRecord::Frame || frame.Next == NextRecord::Mode) end = pass.NextPos;
    if (frame.Next == NextRecord::LastFrame) end = pass.ReadPos + frame.NextAt;
    const bool cut = blockEnd > fileEnd_;
    Take(cut ? SegmentRole::ShortFrame : SegmentRole::Frame, end).Pass = &pass;
    if (frame.Next == NextRecord::LastFrame) Take(SegmentRole::AfterLastFrame, fileEnd_);
  }

  std::vector<Segment> Finish(const LoadPass* stop) {
    Take(SegmentRole::Rest, fileEnd_).Pass = stop;
    std::erase_if(segments_, [](const Segment& segment) { return segment.End == segment.Begin; });
    return std::move(segments_);
  }

 private:
  std::int64_t fileEnd_;
  std::int64_t cursor_ = 1;
  std::vector<Segment> segments_;
};

}  // namespace

std::vector<Segment> LayOutDemo(const DemoFile& demo, const DemoScan& scan, bool refused) {
  Layout layout(demo.length);
  int modes = 0;
  if (scan.LeadingMode.Found) {
    if (scan.LeadingMode.Unrecognised()) return layout.Finish(nullptr);
    layout.TakeMode(scan.LeadingMode, ++modes, 1);
  }
  for (const LoadPass& pass : scan.Passes) {
    if (pass.ReadPos < layout.Cursor()) return layout.Finish(&pass);
    layout.Take(SegmentRole::BeforeFirstFrame, pass.ReadPos);
    if (refused && &pass == &scan.Passes.back()) return layout.Finish(&pass);
    if (pass.Start == PassStart::Mode) {
      layout.TakeMode(pass.ModeRead, ++modes, pass.Frame);
    } else {
      layout.TakeFrame(pass);
    }
  }
  return layout.Finish(nullptr);
}

}  // namespace korvane
