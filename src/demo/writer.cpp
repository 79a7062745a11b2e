// SaveDemo: the save menu and its questions; WriteDemo: the frames, modes
// and save marks as they go to the output.
#include "demo/writer.h"

#include <optional>

#include "demo/demo_format.h"
#include "demo/mode_update.h"
#include "demo/save_mark.h"
#include "shell/dialogs.h"
#include "shell/main_program.h"
#include "shell/name_checks.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/texts.h"
#include "shell/keys.h"

namespace korvane {
namespace {

const std::string StartupDemoName = "fs4.dem";
constexpr int CommentWidth = 75;

// The output file and, for a startup copy, "fs4.dem", which receives the
// same bytes.
class SaveTargets {
 public:
  SaveTargets(const Files& files, const std::string& outputName, bool startupCopy) : output_(files, outputName) {
    if (startupCopy) startup_.emplace(files, StartupDemoName);
  }

  void Write(std::string_view bytes) {
    output_.Write(bytes);
    if (startup_) startup_->Write(bytes);
  }

  // Both files are complete on disk before either replaces its target.
  void Commit() {
    output_.Flush();
    if (startup_) startup_->Flush();
    output_.Commit();
    if (startup_) startup_->Commit();
  }

 private:
  AtomicFile output_;
  std::optional<AtomicFile> startup_;
};

// Blanks that centre a comment in 75 columns. A frame label ("#" and at
// most four more characters) stays where it is, and a comment longer than
// the 75 columns gets no blanks.
std::string CentringBlanks(const std::string& comment, bool centre) {
  const int length = static_cast<int>(comment.size());
  if (!centre || length > CommentWidth || (comment[0] == '#' && length < 6)) return "";
  return std::string(static_cast<std::size_t>((CommentWidth - length) / 2), ' ');
}

// The frame record as written: state block (with the save mark on frames
// 1, 11, 21 ...), then the comment, then the key series.
std::string FrameBytes(const FrameStore& store, int frame, bool centre) {
  std::string record = EncodeStateBlock(store.Record(frame));
  if (IsMarkedFrame(frame)) PutSaveMark(record, store.MarkBase, store.MotionTranslated);
  const std::string& comment = store.FrameComment(frame);
  if (!comment.empty())
    record += static_cast<char>(CommentStart) + CentringBlanks(comment, centre) + comment +
              static_cast<char>(CommentEnd);
  return record + store.FrameKeys(frame);
}

// The mode blocks standing before a frame, copied from the loaded demo
// (joint byte included) and, for panel entries, brought up to date. Every
// block carries its state on to the next, written or not.
void WriteModes(const FrameStore& store, const Bytes& source, int frame, bool inCut, ModeCarry& carry,
                SaveTargets& targets) {
  for (int j = 1; j <= store.ModeCount; ++j) {
    const ModeEntry& entry = store.Mode(j);
    if (entry.Frame != frame) continue;
    std::string block = source.Read(entry.FilePos, static_cast<std::size_t>(entry.Length));
    if (entry.Kind > 100) ModeUpdate(store, j, carry, block);
    carry = TakeModeCarry(block);
    if (inCut) targets.Write(block);
  }
}

// The mode after the last frame, as loaded. Panel entries that the
// translator added later stand after it in the table, so it is found by
// its frame number rather than as the table's last element.
void WriteTrailingMode(const FrameStore& store, const Bytes& source, SaveTargets& targets) {
  for (int j = store.ModeCount; j >= 1; --j) {
    const ModeEntry& entry = store.Mode(j);
    if (entry.Frame != store.FrameCount + 1) continue;
    targets.Write(source.Read(entry.FilePos, static_cast<std::size_t>(entry.Length)));
    return;
  }
}

bool AskYes(Program& p, int& row, const std::string& question) {
  const bool yes = YesOrNo(p, row, question + "? (Y/N)", "yn") == "Y";
  row += 2;
  return yes;
}

// Reads and checks the output name; true for a new file, or for an
// existing one the user agrees to overwrite. Nothing is deleted here: the
// old file is replaced only when the new one is complete.
bool ChooseOutput(Program& p, std::string& outputName, int& row) {
  Screen& s = p.screen;
  s.Locate(3, 4);
  s.Colour(15, 4, 3);
  outputName = TypedValue(p, " Please enter name of demo: ");
  NormalColours(s);
  const int result = CheckFile(p, outputName, "dem");
  if (result > 1 || outputName == p.store.DemoName) return false;
  s.SetScrollRegion();
  s.Clear();
  if (result == 1 || AskYes(p, row, "Overwrite " + UpperCase(outputName))) return true;
  NormalColours(s);
  s.Clear();
  s.ResetScrollRegion();
  return false;
}

// The questions of one pass, each two rows below the one before; false
// when the user does not proceed.
bool AskQuestions(Program& p, const std::string& outputName, int row, SaveAnswers& answers) {
  const FrameStore& store = p.store;
  if (store.ModeCount > 0)
    answers.WithModes = store.ModesEdited || AskYes(p, row, "Save " + UpperCase(outputName) + " with modes");
  answers.CentreMessages = AskYes(p, row, "Messages centered");
  answers.StartupCopy = AskYes(p, row, "Save as startup demo");
  const bool proceed = AskYes(p, row, "Proceed");
  if (!proceed) NormalColours(p.screen);
  p.screen.ResetScrollRegion();
  return proceed;
}

}  // namespace

void SaveDemo(Program& p, std::string& outputName) {
  p.shell.ModuleName = "SaveDemo module";
  Screen& s = p.screen;
  for (;;) {
    int row = 6;
    outputName = NoCRMenu(p, "SAVE Menu", "(S)elect output file, (L)ist demo's or <esc> for main menu",
                          MainMenuInformation(p), "sl" + Escape);
    if (outputName == Escape) return;
    if (outputName == "L") {
      s.SetScrollRegion();
      FileListing(p, "*.dem");
      s.ResetScrollRegion();
      continue;
    }
    SaveAnswers answers;
    if (!ChooseOutput(p, outputName, row) || !AskQuestions(p, outputName, row, answers)) continue;
    WriteDemo(p, outputName, answers);
    s.ResetScrollRegion();
    NormalColours(s);
    s.Clear();
    SuccessfulExit(p);
  }
}

void WriteDemo(Program& p, const std::string& outputName, const SaveAnswers& answers) {
  // The writing is SaveDemo's own work; the menu's dialogs have recorded
  // their names since SaveDemo was entered.
  p.shell.ModuleName = "SaveDemo module";
  FrameStore& store = p.store;
  const Bytes source = answers.WithModes ? p.files.ReadAll(store.DemoName) : Bytes();
  std::string title = "Writing " + UpperCase(outputName);
  PrintFrame(p, title, "Frame", 0);
  SaveTargets targets(p.files, outputName, answers.StartupCopy);

  if (store.CutFrom >= store.CutTo) {
    store.CutFrom = 1;
    store.CutTo = store.FrameCount;
    // The box names no key: any key goes on with the save.
    Warning(p, true, "WARNING!", "Improper cuts specified, will save complete demo", "", "");
  }

  ModeCarry carry;
  for (int i = 1; i <= store.FrameCount; ++i) {
    const bool inCut = i >= store.CutFrom && i <= store.CutTo;
    if (answers.WithModes) WriteModes(store, source, i, inCut, carry, targets);
    if (!inCut) continue;
    targets.Write(FrameBytes(store, i, answers.CentreMessages));
    PrintFrame(p, title, "Frame", static_cast<std::int16_t>(i));
    CheckMem(p);
  }
  if (answers.WithModes && store.TrailingMode && store.CutTo == store.FrameCount)
    WriteTrailingMode(store, source, targets);
  targets.Commit();
}

}  // namespace korvane
