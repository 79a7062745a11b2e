// The load summary: the loader's passes played into counts instead of the
// frame store, in the order LoadDemo plays them.
#include "demtool/load_summary.h"

#include "format/save_mark.h"

namespace korvane {
namespace {

void Refuse(LoadSummary& summary, std::int64_t position, std::string message) {
  summary.Refused = true;
  summary.RefusedAt = position;
  summary.Refusal = std::move(message);
}

void AddMode(LoadSummary& summary, const ModeScan& mode, int frame) {
  ModeEntry entry;
  entry.Kind = mode.Kind;
  entry.Frame = static_cast<std::int16_t>(frame);
  entry.Length = mode.Length;
  entry.FilePos = static_cast<std::int32_t>(mode.FilePos);
  summary.Modes.push_back(entry);
}

void WidenRanges(LoadSummary& summary, const FrameRecord& record) {
  const std::array<float, 6> values{record.PosX,  record.PosY, record.PosZ,
                                    record.Pitch, record.Bank, record.Heading};
  for (std::size_t i = 0; i < values.size(); ++i) {
    ValueRange& range = summary.Ranges[i];
    if (summary.FrameCount == 1 || values[i] < range.Min) range.Min = values[i];
    if (summary.FrameCount == 1 || values[i] > range.Max) range.Max = values[i];
  }
}

// A frame pass the frame store takes, counted as StoreFrame counts it.
void AddFrame(LoadSummary& summary, const LoadPass& pass) {
  const FrameScan& frame = pass.FrameRead;
  switch (RecogniseSaveMark(frame.BlockBytes(), SaveMarkBase)) {
    case SaveMark::Motion:
      ++summary.MotionMarkCount;
      break;
    case SaveMark::Plain:
      ++summary.PlainMarkCount;
      break;
    case SaveMark::None:
      break;
  }
  ++summary.FrameCount;
  if (frame.Record.Seconds == 5) ++summary.FiveSecondFrames;
  WidenRanges(summary, frame.Record);
  if (frame.Next == NextRecord::None) summary.Notices.push_back({pass.Frame, pass.ReadPos, LoadMessage(1)});
  if (!frame.Part.comment.empty()) ++summary.CommentCount;
  summary.KeyTotal += static_cast<std::int64_t>(frame.Part.keys.size());
  for (char key : frame.Part.keys) ++summary.KeyUse[static_cast<std::uint8_t>(key)];
}

}  // namespace

LoadSummary SummariseLoad(const DemoScan& scan) {
  LoadSummary summary;
  if (scan.LeadingMode.Found) {
    if (scan.LeadingMode.Kind == 0) {
      Refuse(summary, scan.LeadingMode.FilePos, std::string(UnknownModeMessage));
      return summary;
    }
    AddMode(summary, scan.LeadingMode, 1);
  }
  for (const LoadPass& pass : scan.Passes) {
    // Message 3 comes before the frame store refuses frame 2001.
    if (pass.Start == PassStart::Frame && pass.FrameRead.SecondByteWrong)
      summary.Notices.push_back({pass.Frame, pass.ReadPos, LoadMessage(3)});
    if (std::string end = RunEndAt(pass); !end.empty()) {
      Refuse(summary, pass.ReadPos, std::move(end));
      break;
    }
    if (pass.Start == PassStart::Frame) {
      AddFrame(summary, pass);
    } else {
      AddMode(summary, pass.ModeRead, pass.Frame);
      if (pass.LoadEnd) summary.TrailingMode = true;
    }
  }
  return summary;
}

std::string LoadOutcome(const LoadSummary& summary) {
  if (summary.Refused)
    return "refuses the file at position " + std::to_string(summary.RefusedAt) + ": " + summary.Refusal;
  const auto count = [](std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  return "loads " + count(static_cast<std::size_t>(summary.FrameCount), "frame") + " and " +
         count(summary.Modes.size(), "mode");
}

char SummarySign(const LoadSummary& summary) {
  return StatusSign(summary.FrameCount, summary.PlainMarkCount, summary.MotionMarkCount);
}

}  // namespace korvane
