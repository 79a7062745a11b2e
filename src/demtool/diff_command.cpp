// The differences of two loaded demos: their frames' comments, key series,
// seconds and values, the frames only one holds, the mode records, the
// cut, the trailing mode and the bytes after the last record, in frame
// order, and the lines and counts that tell them.
#include "demtool/diff_command.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <new>

#include "base/errors.h"
#include "demtool/demo_input.h"
#include "demtool/demo_layout.h"
#include "demtool/demo_table.h"
#include "demtool/loaded_demo.h"
#include "demtool/plot_marks.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"
#include "demtool/tool_output.h"
#include "demtool/tool_streams.h"
#include "engine/frame_changes.h"
#include "format/record_coding.h"
#include "format/save_mark.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

// One demo as the comparison reads it.
struct Side {
  std::string name;
  LoadedDemo demo;
  // The rest: the bytes after the last record the load reads, or from
  // where it stops; held as far as the load reaches.
  std::int64_t restBegin = 0;
  std::string rest;
  std::int64_t restLength = 0;
};

Side Read(const std::string& name, StandardStreams& standard) {
  const DemoInput input(name, standard, PastReach::Left);
  Side side;
  side.name = PrintedText(input.ShownName());
  side.demo = LoadedDemoOf(input.Demo());
  const DemoFile& file = input.Demo();
  const DemoScan scan = ScanDemo(file);
  side.restBegin = file.length + 1;
  for (const Segment& segment : LayOutDemo(file, scan, side.demo.summary.Refused))
    if (segment.Role == SegmentRole::AfterLastFrame || segment.Role == SegmentRole::Rest) {
      side.restBegin = std::min(side.restBegin, segment.Begin);
    }
  side.restLength = file.length + 1 - side.restBegin;
  const auto held = std::min(side.restLength, file.bytes.Length() - side.restBegin + 1);
  if (held > 0) side.rest = file.bytes.Read(side.restBegin, static_cast<std::size_t>(held));
  if (side.demo.summary.Refused)
    standard.Note(input.ShownName() + ": the editor " + LoadOutcome(side.demo.summary) +
                  "; it is compared up to where its load stops");
  return side;
}

// The kinds of difference, in the order --stat counts them.
enum class Kind {
  Load,
  Comment,
  Keys,
  Seconds,
  Position,
  Attitude,
  OnlyInFirst,
  OnlyInSecond,
  Mode,
  Cut,
  Trailing,
  Rest
};

struct Difference {
  Kind kind;
  int frame;  // where it stands in frame order
  int order;  // before the frame: 0 where a load stops, 1 a mode record standing before it; 2 the frame itself
  std::string line;
  int count = 1;  // the frames of a range that only one demo holds
};

// After the last frame: the cut, the trailing mode and the rest.
constexpr int AfterFrames = INT_MAX;

// A comment between quotes, in UTF-8.
std::string Quoted(const std::string& comment) {
  std::string out = "\"";
  for (char c : Cp437ToUtf8(comment)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string KeysText(const std::string& keys) { return keys.empty() ? "none" : KeySeriesLine(keys); }

std::string FramesText(int from, int to) {
  return from == to ? "frame " + std::to_string(from) : "frames " + std::to_string(from) + "-" + std::to_string(to);
}

// How two runs of bytes differ, in words: "3 of 519 differ, the first at
// byte 62", "519 bytes -> 520 bytes; 3 of the first 519 differ, ..."; ""
// when they are the same.
std::string BytesDifference(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t first = 0, differing = 0;
  for (std::size_t i = common; i-- > 0;)
    if (a[i] != b[i]) {
      first = i + 1;
      ++differing;
    }
  const std::string inCommon = std::to_string(differing) + " of " + (a.size() == b.size() ? "" : "the first ") +
                               std::to_string(common) + " differ, the first at byte " + std::to_string(first);
  if (a.size() == b.size()) return differing == 0 ? "" : inCommon;
  return std::to_string(a.size()) + " bytes -> " + std::to_string(b.size()) + " bytes" +
         (differing == 0 ? "" : "; " + inCommon);
}

// The six values of a frame: the decoded one and the stored integer.
struct ValueForm {
  const char* name;
  float FrameRecord::*decoded;
  std::size_t offset;  // in the state block
  bool angle;
};
constexpr ValueForm Values[] = {
    {"PosX", &FrameRecord::PosX, 2, false},  {"PosY", &FrameRecord::PosY, 6, false},
    {"PosZ", &FrameRecord::PosZ, 10, false}, {"Pitch", &FrameRecord::Pitch, 14, true},
    {"Bank", &FrameRecord::Bank, 16, true},  {"Heading", &FrameRecord::Heading, 18, true},
};

std::string StateBlockOf(const FrameStore& store, int frame) {
  return store.DemoBytes().Read(store.Record(frame).FilePos, StateBlock::Size);
}

std::int64_t Stored(const std::string& block, const ValueForm& value) {
  return value.angle ? std::int64_t{ReadWord(block, value.offset)} : std::int64_t{ReadLong(block, value.offset)};
}

// Angle words that differ only in the low four bits of their first byte,
// where a frame with the save mark carries it: a save since, not a turn.
bool OnlySaveMark(const std::string& a, const std::string& b, const ValueForm& value, std::int64_t difference) {
  return value.angle && (difference & ~std::int64_t{0xF}) == 0 &&
         (RecogniseSaveMark(a, SaveMarkBase) != SaveMark::None || RecogniseSaveMark(b, SaveMarkBase) != SaveMark::None);
}

class Comparison {
 public:
  Comparison(const Side& a, const Side& b, std::optional<double> tolerance) : a_(a), b_(b), tolerance_(tolerance) {}

  std::vector<Difference> Differences() {
    const FrameStore& sa = a_.demo.store;
    const FrameStore& sb = b_.demo.store;
    Load();
    const int common = std::min(sa.FrameCount(), sb.FrameCount());
    for (int frame = 1; frame <= common; ++frame) Frame(frame);
    if (sa.FrameCount() > common)
      Add(Kind::OnlyInFirst, common + 1, 2, Only(common + 1, sa.FrameCount(), a_), sa.FrameCount() - common);
    if (sb.FrameCount() > common)
      Add(Kind::OnlyInSecond, common + 1, 2, Only(common + 1, sb.FrameCount(), b_), sb.FrameCount() - common);
    for (int element = 1; element <= std::max(sa.ModeCount(), sb.ModeCount()); ++element) Mode(element);
    Tail();
    std::stable_sort(differences_.begin(), differences_.end(), [](const Difference& x, const Difference& y) {
      return std::pair(x.frame, x.order) < std::pair(y.frame, y.order);
    });
    return std::move(differences_);
  }

 private:
  void Add(Kind kind, int frame, int order, std::string line, int count = 1) {
    differences_.push_back({kind, frame, order, std::move(line), count});
  }

  static std::string Only(int from, int to, const Side& side) {
    return FramesText(from, to) + ": only in " + side.name;
  }

  // Two loads that end differently: one refused, or refused elsewhere or
  // for another reason; told where the first of them stops.
  void Load() {
    const LoadSummary& la = a_.demo.summary;
    const LoadSummary& lb = b_.demo.summary;
    if (!la.Refused && !lb.Refused) return;
    if (la.Refused == lb.Refused && la.RefusedAt == lb.RefusedAt && la.Refusal == lb.Refusal) return;
    const int stop = 1 + std::min(la.Refused ? la.FrameCount : INT_MAX - 1, lb.Refused ? lb.FrameCount : INT_MAX - 1);
    Add(Kind::Load, stop, 0, "load: " + LoadOutcome(la) + " -> " + LoadOutcome(lb));
  }

  void Frame(int frame) {
    const FrameStore& sa = a_.demo.store;
    const FrameStore& sb = b_.demo.store;
    const std::string at = "frame " + std::to_string(frame) + ": ";
    if (sa.FrameComment(frame) != sb.FrameComment(frame))
      Add(Kind::Comment, frame, 2,
          at + "comment " + Quoted(sa.FrameComment(frame)) + " -> " + Quoted(sb.FrameComment(frame)));
    if (sa.FrameKeys(frame) != sb.FrameKeys(frame))
      Add(Kind::Keys, frame, 2, at + "keys " + KeysText(sa.FrameKeys(frame)) + " -> " + KeysText(sb.FrameKeys(frame)));
    const FrameRecord& ra = sa.Record(frame);
    const FrameRecord& rb = sb.Record(frame);
    if (ra.Seconds != rb.Seconds)
      Add(Kind::Seconds, frame, 2, at + "seconds " + std::to_string(ra.Seconds) + " -> " + std::to_string(rb.Seconds));
    const std::string blockA = StateBlockOf(sa, frame), blockB = StateBlockOf(sb, frame);
    for (const ValueForm& value : Values) {
      const float va = ra.*value.decoded, vb = rb.*value.decoded;
      const std::int64_t stored = Stored(blockA, value), storedB = Stored(blockB, value);
      if (!Differ(value, va, vb, stored, storedB)) continue;
      std::string line = at + value.name + " " + ShortestText(va) + " -> " + ShortestText(vb);
      // Two stored values can decode to the same single.
      if (ShortestText(va) == ShortestText(vb))
        line += " (stored " + std::to_string(stored) + " -> " + std::to_string(storedB) + ")";
      if (OnlySaveMark(blockA, blockB, value, stored ^ storedB)) line += " (the save mark)";
      Add(value.angle ? Kind::Attitude : Kind::Position, frame, 2, line);
    }
  }

  // By the tolerance in the decoded units, angles the shorter way round
  // the circle (359 and 1 are 2 degrees apart); without one, by the stored
  // value.
  bool Differ(const ValueForm& value, float va, float vb, std::int64_t stored, std::int64_t storedB) const {
    if (!tolerance_) return stored != storedB;
    double apart = std::fabs(double{va} - double{vb});
    if (value.angle) {
      apart = std::fmod(apart, 360.0);
      apart = std::min(apart, 360.0 - apart);
    }
    return apart > *tolerance_;
  }

  static std::string ModeWords(const ModeEntry& mode) {
    return "kind " + std::to_string(mode.Kind) + " before frame " + std::to_string(mode.Frame) + ", " +
           std::to_string(mode.Length) + " bytes";
  }

  static std::string ModeBytes(const FrameStore& store, const ModeEntry& mode) {
    return store.DemoBytes().Read(mode.FilePos, static_cast<std::size_t>(mode.Length));
  }

  // The mode records by their element in the mode table.
  void Mode(int element) {
    const FrameStore& sa = a_.demo.store;
    const FrameStore& sb = b_.demo.store;
    const std::string at = "mode " + std::to_string(element) + ": ";
    const ModeEntry& ma = sa.Mode(element);
    const ModeEntry& mb = sb.Mode(element);
    if (element > sb.ModeCount())
      return Add(Kind::Mode, ma.Frame, 1, at + "only in " + a_.name + " (" + ModeWords(ma) + ")");
    if (element > sa.ModeCount())
      return Add(Kind::Mode, mb.Frame, 1, at + "only in " + b_.name + " (" + ModeWords(mb) + ")");
    const int frame = std::min(ma.Frame, mb.Frame);
    if (ma.Kind != mb.Kind)
      Add(Kind::Mode, frame, 1, at + "kind " + std::to_string(ma.Kind) + " -> " + std::to_string(mb.Kind));
    if (ma.Frame != mb.Frame)
      Add(Kind::Mode, frame, 1, at + "before frame " + std::to_string(ma.Frame) + " -> " + std::to_string(mb.Frame));
    if (ma.Length != mb.Length)
      Add(Kind::Mode, frame, 1, at + "length " + std::to_string(ma.Length) + " -> " + std::to_string(mb.Length));
    if (const std::string bytes = BytesDifference(ModeBytes(sa, ma), ModeBytes(sb, mb)); !bytes.empty())
      Add(Kind::Mode, frame, 1, at + "bytes: " + bytes);
  }

  static std::string CutWords(const std::optional<CutRange>& cut) {
    return cut ? "frames " + std::to_string(cut->From) + " to " + std::to_string(cut->To) : "the whole demo";
  }

  void Tail() {
    const std::optional<CutRange> ca = CutRangeOf(a_.demo.store), cb = CutRangeOf(b_.demo.store);
    if (CutWords(ca) != CutWords(cb)) Add(Kind::Cut, AfterFrames, 0, "cut: " + CutWords(ca) + " -> " + CutWords(cb));
    const bool ta = a_.demo.store.TrailingMode(), tb = b_.demo.store.TrailingMode();
    if (ta != tb)
      Add(Kind::Trailing, AfterFrames, 0, std::string("trailing mode: ") + (ta ? "yes -> no" : "no -> yes"));
    std::string rest = BytesDifference(a_.rest, b_.rest);
    // Bytes past the load's reach are not read; their count still tells.
    if (rest.empty() && a_.restLength != b_.restLength)
      rest = std::to_string(a_.restLength) + " bytes -> " + std::to_string(b_.restLength) + " bytes";
    if (!rest.empty()) Add(Kind::Rest, AfterFrames, 0, "rest: " + rest);
  }

  const Side& a_;
  const Side& b_;
  std::optional<double> tolerance_;
  std::vector<Difference> differences_;
};

// The counts of each kind, in the order of the kinds: "comment 2".
std::vector<std::string> Counts(const std::vector<Difference>& differences, const Side& a, const Side& b) {
  std::map<Kind, int> counts;
  for (const Difference& difference : differences) counts[difference.kind] += difference.count;
  const auto name = [&](Kind kind) -> std::string {
    switch (kind) {
      case Kind::Load: return "load";
      case Kind::Comment: return "comment";
      case Kind::Keys: return "keys";
      case Kind::Seconds: return "seconds";
      case Kind::Position: return "position";
      case Kind::Attitude: return "attitude";
      case Kind::OnlyInFirst: return "frames only in " + a.name;
      case Kind::OnlyInSecond: return "frames only in " + b.name;
      case Kind::Mode: return "mode";
      case Kind::Cut: return "cut";
      case Kind::Trailing: return "trailing mode";
      case Kind::Rest: return "rest";
    }
    return "";
  };
  std::vector<std::string> lines;
  for (const auto& [kind, count] : counts) lines.push_back(name(kind) + " " + std::to_string(count));
  return lines;
}

int Total(const std::vector<Difference>& differences) {
  int total = 0;
  for (const Difference& difference : differences) total += difference.count;
  return total;
}

std::string DifferencesText(int total) { return std::to_string(total) + (total == 1 ? " difference" : " differences"); }

// The lines, then the sum: "3 differences: comment 2, keys 1"; with --stat
// the counts alone, one a line, then the total.
std::string DiffText(const std::vector<Difference>& differences, const Side& a, const Side& b, bool stat) {
  const std::vector<std::string> counts = Counts(differences, a, b);
  std::string text;
  if (stat) {
    for (const std::string& count : counts) text += count + "\n";
    return text + DifferencesText(Total(differences)) + "\n";
  }
  for (const Difference& difference : differences) text += difference.line + "\n";
  text += DifferencesText(Total(differences)) + ":";
  for (std::size_t i = 0; i < counts.size(); ++i) text += (i == 0 ? " " : ", ") + counts[i];
  return text + "\n";
}

int Compare(const std::string& first, const DiffOptions& options, StandardStreams& standard) {
  const Side a = Read(first, standard);
  const Side b = Read(options.second, standard);
  const std::vector<Difference> differences = Comparison(a, b, options.tolerance).Differences();
  if (differences.empty()) return ToolSuccess;
  ToolOutput output(std::nullopt, standard);
  output.Write(DiffText(differences, a, b, options.stat));
  output.Commit();
  return DiffDiffers;
}

}  // namespace

int RunDiff(const std::string& first, const DiffOptions& options, StandardStreams& standard) {
  // Trouble of any kind is status 2, as diff has it: 1 says the demos differ.
  return WithTroubleStatus(DiffTrouble, [&] { return Compare(first, options, standard); });
}

}  // namespace korvane
