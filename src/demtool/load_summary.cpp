// The load summary: the counts, modes and ranges of a loaded store.
#include "demtool/load_summary.h"

#include "base/text_helpers.h"
#include "format/save_mark.h"

namespace korvane {
namespace {

// The first frame sets both ends of each range, so the zeros a ValueRange starts with never count
// as values: frames at 300 and 500 give 300 to 500, not 0 to 500.
void WidenRanges(LoadSummary& summary, const FrameRecord& record, bool first) {
  // Ranges is filled by index, so this order has to stay that of ValueNames.
  const std::array<float, 6> values{record.PosX,  record.PosY, record.PosZ,
                                    record.Pitch, record.Bank, record.Heading};
  for (std::size_t i = 0; i < values.size(); ++i) {
    ValueRange& range = summary.Ranges[i];
    if (first || values[i] < range.Min) range.Min = values[i];
    if (first || values[i] > range.Max) range.Max = values[i];
  }
}

}  // namespace

// A refused load is summed up as well: the counts and ranges then cover the frames the store holds
// at that point. With no frames the ranges stay 0 to 0.
LoadSummary SummariseLoad(const FrameStore& store, std::vector<LoadNotice> notices,
                          const std::optional<LoadRefusal>& refusal) {
  LoadSummary summary;
  summary.FrameCount = store.FrameCount();
  summary.CommentCount = store.CommentCount();
  summary.TrailingMode = store.TrailingMode();
  summary.PlainMarkCount = store.PlainMarkCount();
  summary.MotionMarkCount = store.MotionMarkCount();
  for (int i = 1; i <= store.FrameCount(); ++i) {
    const FrameRecord& record = store.Record(i);
    if (record.Seconds == 5) ++summary.FiveSecondFrames;
    WidenRanges(summary, record, i == 1);
    const std::string& keys = store.FrameKeys(i);
    summary.KeyTotal += static_cast<std::int64_t>(keys.size());
    // Where char is signed, key code 200 reads as -56; the cast turns it back into 200, a valid
    // index into the 256 counts.
    for (char key : keys) ++summary.KeyUse[static_cast<std::uint8_t>(key)];
  }
  for (int j = 1; j <= store.ModeCount(); ++j) summary.Modes.push_back(store.Mode(j));
  summary.Notices = std::move(notices);
  if (refusal) {
    summary.Refused = true;
    summary.RefusedAt = refusal->FilePos;
    summary.Refusal = refusal->Message;
  }
  return summary;
}

// A refusal hides the counts, even when frames were stored before it.
std::string LoadOutcome(const LoadSummary& summary) {
  if (summary.Refused)
    return "refuses the file at position " + std::to_string(summary.RefusedAt) + ": " + summary.Refusal;
  return "loads " + Plural(summary.FrameCount, "frame") + " and " +
         Plural(static_cast<std::int64_t>(summary.Modes.size()), "mode");
}

char SummarySign(const LoadSummary& summary) {
  return StatusSign(summary.FrameCount, summary.PlainMarkCount, summary.MotionMarkCount);
}

}  // namespace korvane
