// The lines of the info report.
#include "demtool/demo_info.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/text_helpers.h"

namespace korvane {
namespace {

// Turns a LoadSummary into the text of a report by joining strings, with no state kept between
// calls. InfoReport fixes the order of the parts, and each helper returns whole lines that already
// end in a newline, so parts can be joined without separators. Labelled sets the column where the
// values start.
constexpr std::size_t LabelWidth = 15;

std::string Labelled(const std::string& label, const std::string& value) {
  std::string line = label + ":";
  // Pads to 15 columns, or to one blank past the colon when the label is longer, so label and
  // value never touch: "Load:" gets ten blanks, "TrailingMode:" two.
  line.resize(std::max(LabelWidth, line.size() + 1), ' ');
  return line + value + "\n";
}

std::string Real(float value) { return StripBlanks(RealText(value)); }

std::string LoadLine(const LoadSummary& summary) {
  if (!summary.Refused) return Labelled("Load", "the editor loads the demo");
  return Labelled("Load",
                  "refused at position " + std::to_string(summary.RefusedAt) + ": " + summary.Refusal) +
         "(the counts are of the frames read before the load is refused)\n";
}

std::string FramesLine(const LoadSummary& summary) {
  // One-second frames are not counted separately but are what remains: 100 frames with 8 of 5
  // seconds give 92 of 1 second.
  const int five = summary.FiveSecondFrames;
  return Labelled("Frames", std::to_string(summary.FrameCount) + " (" +
                                std::to_string(summary.FrameCount - five) + " of 1 second, " +
                                std::to_string(five) + " of 5 seconds)");
}

// The total with the codes used most, most used first, lower codes first
// among equals.
std::string KeysLine(const LoadSummary& summary) {
  std::string value = std::to_string(summary.KeyTotal);
  // The second figure appears only where Wrap16 changes the total.
  if (Wrap16(summary.KeyTotal) != summary.KeyTotal)
    value += " (the status report shows " + std::to_string(Wrap16(summary.KeyTotal)) + ")";
  // Sorts the codes, not their counts, so that each count stays reachable by its code. The codes
  // start in rising order and the sort is stable, which puts lower codes first among equals:
  // counts 0, 4, 9, 4 give the codes 2, 1, 3, 0.
  std::vector<int> codes(summary.KeyUse.size());
  std::iota(codes.begin(), codes.end(), 0);
  std::stable_sort(codes.begin(), codes.end(),
                   [&](int a, int b) { return summary.KeyUse[a] > summary.KeyUse[b]; });
  std::string mostUsed;
  // The counts fall from here on, so the first zero ends the list; with no code used, the "most
  // used" part is dropped.
  for (int i = 0; i < MostUsedKeys && summary.KeyUse[codes[i]] > 0; ++i)
    mostUsed += (i ? ", " : "") + std::to_string(codes[i]) + " x" + std::to_string(summary.KeyUse[codes[i]]);
  if (!mostUsed.empty()) value += "; most used: " + mostUsed;
  return Labelled("Key codes", value);
}

std::string ModeLines(const LoadSummary& summary) {
  std::string out = Labelled("Modes", std::to_string(summary.Modes.size()));
  for (std::size_t i = 0; i < summary.Modes.size(); ++i) {
    const ModeEntry& mode = summary.Modes[i];
    // Modes are numbered from 1 in the report, from 0 in the vector.
    out +=
        Labelled("  mode " + std::to_string(i + 1),
                 "kind " + std::to_string(mode.Kind) + ", frame " + std::to_string(mode.Frame) + ", length " +
                     std::to_string(mode.Length) + ", position " + std::to_string(mode.FilePos));
  }
  return out + Labelled("TrailingMode", summary.TrailingMode ? "yes" : "no");
}

std::string MarksLine(const LoadSummary& summary) {
  return Labelled("Save marks", "plain " + std::to_string(summary.PlainMarkCount) + ", motion " +
                                    std::to_string(summary.MotionMarkCount) + "; status sign " +
                                    SummarySign(summary));
}

std::string RangeLines(const LoadSummary& summary) {
  std::string out;
  for (std::size_t i = 0; i < ValueNames.size(); ++i) {
    // ValueNames and Ranges are matched by index and must keep the same order.
    const ValueRange& range = summary.Ranges[i];
    out += Labelled(ValueNames[i],
                    summary.FrameCount == 0 ? "no frames" : Real(range.Min) + " .. " + Real(range.Max));
  }
  return out;
}

std::string NoticeLines(const LoadSummary& summary) {
  std::string out;
  for (const LoadNotice& notice : summary.Notices)
    out += Labelled("Message", "frame " + std::to_string(notice.Frame) + " at position " +
                                   std::to_string(notice.FilePos) + ": " + notice.Message);
  return out;
}

std::string SizeText(DemoSize size) {
  // The length of such a stream is unknown, so size.length is ignored here.
  if (size.pastReach)
    return "more than " + Plural(LoadReach, "byte") + " (a stream, read up to the loader's reach)";
  return Plural(size.length, "byte");
}

}  // namespace

std::string InfoReport(const std::string& name, DemoSize size, const LoadSummary& summary) {
  return Labelled("Demo", name + ", " + SizeText(size)) + LoadLine(summary) + FramesLine(summary) +
         Labelled("Comments", std::to_string(summary.CommentCount)) + KeysLine(summary) + ModeLines(summary) +
         MarksLine(summary) + RangeLines(summary) + NoticeLines(summary);
}

}  // namespace korvane
