// The frames, modes and save marks of a saved demo, in file order.
#include "format/saved_demo.h"

#include "format/mode_index.h"
#include "format/mode_kinds.h"
#include "format/mode_update.h"
#include "format/record_coding.h"
#include "format/save_mark.h"

namespace korvane {
namespace {

constexpr int CommentWidth = 75;

// How many blanks centre a comment in 75 columns. A frame label ("#" and
// at most four more characters) stays where it is, and a comment longer
// than the 75 columns gets no blanks.
std::size_t CentringBlanks(const std::string& comment, bool centre) {
  const int length = static_cast<int>(comment.size());
  if (!centre || length > CommentWidth || IsFrameLabel(comment)) return 0;
  return static_cast<std::size_t>((CommentWidth - length) / 2);
}

// The mode blocks standing before a frame, copied from the loaded demo
// (joint byte included) and, for panel entries, brought up to date. Every
// block carries its state on to the next, written or not.
void WriteModes(const FrameStore& store, const std::vector<int>& elements, bool inCut,
                ModeCarry& carry, const ByteSink& out) {
  for (int j : elements) {
    const ModeEntry& entry = store.Mode(j);
    std::string block = store.DemoBytes().Read(entry.FilePos, static_cast<std::size_t>(entry.Length));
    if (PanelOf(entry.Kind) != PanelState::None) ModeUpdate(store, entry, carry, block);
    carry = TakeModeCarry(block, entry.Frame);
    if (inCut) out(block);
  }
}

// The mode after the last frame, as loaded. Panel entries stand before
// frames of the demo, so the one element after the last frame is it.
void WriteTrailingMode(const FrameStore& store, const std::vector<int>& elements,
                       const ByteSink& out) {
  if (elements.empty()) return;
  const ModeEntry& entry = store.Mode(elements.back());
  out(store.DemoBytes().Read(entry.FilePos, static_cast<std::size_t>(entry.Length)));
}

}  // namespace

CutRange SavedRange(const FrameStore& store, const SaveAnswers& answers) {
  const CutRange whole{1, store.FrameCount()};
  return answers.WholeDemo ? whole : ProperCut(store.CutFrom(), store.CutTo()).value_or(whole);
}

std::optional<CutRange> ProperCut(int from, int to) {
  if (from < to) return CutRange{from, to};
  return std::nullopt;
}

void FrameBytes(const FrameStore& store, int frame, bool centre, std::string& record) {
  record.clear();
  AppendStateBlock(record, store.Record(frame));
  if (IsMarkedFrame(frame))
    PutSaveMark(record, SaveMarkBase, store.MotionTranslated() ? SaveMark::Motion : SaveMark::Plain);
  const std::string& comment = store.FrameComment(frame);
  if (!comment.empty()) {
    record += static_cast<char>(CommentStart);
    record.append(CentringBlanks(comment, centre), ' ');
    record += comment;
    record += static_cast<char>(CommentEnd);
  }
  record += store.FrameKeys(frame);
}

void WriteSavedDemo(const FrameStore& store, const SaveAnswers& answers, const ByteSink& out,
                    const FrameWritten& written) {
  const CutRange cut = SavedRange(store, answers);
  const ModesByFrame modes(store);
  ModeCarry carry;
  std::string record;
  for (int i = 1; i <= store.FrameCount(); ++i) {
    if (answers.WithModes) WriteModes(store, modes.At(i), cut.Holds(i), carry, out);
    if (!cut.Holds(i)) continue;
    FrameBytes(store, i, answers.CentreMessages, record);
    out(record);
    written(i);
  }
  if (answers.WithModes && store.TrailingMode() && cut.To == store.FrameCount())
    WriteTrailingMode(store, modes.At(store.FrameCount() + 1), out);
}

}  // namespace korvane
