// The frames, modes and save marks of a saved demo, in file order.
#include "format/saved_demo.h"

#include "format/mode_kinds.h"
#include "format/mode_update.h"
#include "format/record_coding.h"
#include "format/save_mark.h"

namespace korvane {
namespace {

constexpr int CommentWidth = 75;

// Blanks that centre a comment in 75 columns. A frame label ("#" and at
// most four more characters) stays where it is, and a comment longer than
// the 75 columns gets no blanks.
std::string CentringBlanks(const std::string& comment, bool centre) {
  const int length = static_cast<int>(comment.size());
  if (!centre || length > CommentWidth || (comment[0] == '#' && length < 6)) return "";
  return std::string(static_cast<std::size_t>((CommentWidth - length) / 2), ' ');
}

// The mode blocks standing before a frame, copied from the loaded demo
// (joint byte included) and, for panel entries, brought up to date. Every
// block carries its state on to the next, written or not.
void WriteModes(const FrameStore& store, int frame, bool inCut, ModeCarry& carry, const ByteSink& out) {
  for (int j = 1; j <= store.ModeCount; ++j) {
    const ModeEntry& entry = store.Mode(j);
    if (entry.Frame != frame) continue;
    std::string block = store.DemoBytes.Read(entry.FilePos, static_cast<std::size_t>(entry.Length));
    if (PanelOf(entry.Kind) != PanelState::None) ModeUpdate(store, j, carry, block);
    carry = TakeModeCarry(block);
    if (inCut) out(block);
  }
}

// The mode after the last frame, as loaded. Panel entries that the
// translator added later stand after it in the table, so it is found by
// its frame number rather than as the table's last element.
void WriteTrailingMode(const FrameStore& store, const ByteSink& out) {
  for (int j = store.ModeCount; j >= 1; --j) {
    const ModeEntry& entry = store.Mode(j);
    if (entry.Frame != store.FrameCount + 1) continue;
    out(store.DemoBytes.Read(entry.FilePos, static_cast<std::size_t>(entry.Length)));
    return;
  }
}

}  // namespace

bool ResetImproperCuts(FrameStore& store) {
  if (store.CutFrom < store.CutTo) return false;
  store.CutFrom = 1;
  store.CutTo = store.FrameCount;
  return true;
}

std::string FrameBytes(const FrameStore& store, int frame, bool centre) {
  std::string record = EncodeStateBlock(store.Record(frame));
  if (IsMarkedFrame(frame)) PutSaveMark(record, store.MarkBase, store.MotionTranslated ? SaveMark::Motion : SaveMark::Plain);
  const std::string& comment = store.FrameComment(frame);
  if (!comment.empty())
    record += static_cast<char>(CommentStart) + CentringBlanks(comment, centre) + comment +
              static_cast<char>(CommentEnd);
  return record + store.FrameKeys(frame);
}

void WriteSavedDemo(const FrameStore& store, const SaveAnswers& answers, const ByteSink& out,
                    const FrameWritten& written) {
  ModeCarry carry;
  for (int i = 1; i <= store.FrameCount; ++i) {
    const bool inCut = i >= store.CutFrom && i <= store.CutTo;
    if (answers.WithModes) WriteModes(store, i, inCut, carry, out);
    if (!inCut) continue;
    out(FrameBytes(store, i, answers.CentreMessages));
    written(i);
  }
  if (answers.WithModes && store.TrailingMode && store.CutTo == store.FrameCount)
    WriteTrailingMode(store, out);
}

}  // namespace korvane
