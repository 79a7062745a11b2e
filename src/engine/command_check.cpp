// The check's walk over the frames: the translator's table applied to each
// comment in frame order, the cut, the motions and the mode table followed
// as a translation would change them, and the words of every line.
#include "engine/command_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/text_helpers.h"
#include "engine/command_table.h"
#include "engine/frame_changes.h"
#include "engine/near_miss.h"
#include "format/mode_index.h"
#include "format/saved_demo.h"

namespace korvane {
namespace {

// Foretells what a translation would do with the comments of a demo, as lines of what is carried
// out and what goes wrong. The Checker takes over the motion starts, mode table and cut as they
// stand before the walk, then follows the frames in order and changes only its own copies, since
// what a command does depends on the ones before it. Starts without an end and the cut can be
// judged only after the last frame, so their lines come last and a sort puts them in place. The
// functions at the end count the lines and turn them into text.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string Number(int n) { return std::to_string(n); }

// "no frames", "1 frame", "16 frames".
std::string Count(int n, const std::string& what) { return n == 0 ? "no " + what + "s" : Plural(n, what); }

// "A", "A or B", "A, B or C".
std::string EitherOf(const std::vector<std::string_view>& texts) {
  std::string words;
  for (std::size_t i = 0; i < texts.size(); ++i)
    words += (i == 0 ? "" : i + 1 == texts.size() ? " or " : ", ") + Quoted(texts[i]);
  return words;
}

// How the report speaks of a motion.
struct MotionWords {
  const char* noun;  // "roll"
  const char* does;  // "rolls"
  const char* done;  // "rolled"
};

// The three forms have to fit the sentences built around them: "starts a roll", "it rolls frames
// 3-9 again", "nothing is rolled".
MotionWords WordsOf(Motion motion) {
  switch (motion) {
    case Motion::Spin: return {"spin", "spins", "spun"};
    case Motion::Roll: return {"roll", "rolls", "rolled"};
    default: return {"turbulence", "shakes", "shaken"};
  }
}

std::string_view OffText(Motion motion) {
  for (const BuiltInCommand& command : BuiltInCommands)
    if (command.Does == CommandDoes::MotionOff && command.Moves == motion) return command.Text;
  return {};
}

std::vector<std::string_view> StartTexts(Motion motion) {
  std::vector<std::string_view> texts;
  for (const BuiltInCommand& command : BuiltInCommands)
    if (command.Does == CommandDoes::MotionStart && command.Moves == motion) texts.push_back(command.Text);
  return texts;
}

// What a motion of the direction or level does: "roll left"; a value that
// no command sets (left by no start) is the motion alone.
std::string SpanWords(Motion motion, std::int16_t value) {
  for (const BuiltInCommand& command : BuiltInCommands)
    if (command.Does == CommandDoes::MotionStart && command.Moves == motion && command.Value == value)
      return std::string(command.Words);
  return WordsOf(motion).noun;
}

// The word before the brackets of a built-in command: "roll".
std::string_view CommandWord(std::string_view text) { return text.substr(0, text.find('(')); }

// A word near a command's word: an edit away, or one begins the other
// ("turbulence" and "turb").
bool NearWord(const std::string& word, std::string_view commandWord) {
  // Only the comment's word is folded, so the words in the table must already be in that form. The
  // beginning counts from three letters on: "turb" fits "turbulence" by its four letters, while
  // "tu" is too short to point to any one command.
  const std::string folded = Folded(word);
  if (EditDistance(folded, commandWord) <= 1) return true;
  const std::size_t shorter = std::min(folded.size(), commandWord.size());
  return shorter >= 3 && folded.compare(0, shorter, commandWord, 0, shorter) == 0;
}

// One motion as the walk follows it.
struct MotionWalk {
  int start = 0;                                // the start the next "off" uses; 0 for none
  std::int16_t value = 0;                       // its direction or level
  int startAt = 0;                              // its frame when a comment of this demo set it
  // Null until a comment of this demo starts the motion. Start sets it together with open, so it
  // may be followed only while open is true.
  const BuiltInCommand* startCommand = nullptr;
  bool open = false;                            // a start since the last "off"
  int lastOff = 0;
};

class Checker {
 public:
  explicit Checker(const CommandCheckInput& input) : in_(input), store_(input.store), modesAt_(input.store) {
    CommandState state = input.commands;
    for (Motion motion : {Motion::Spin, Motion::Roll, Motion::Turbulence}) {
      const MotionFields fields = FieldsOf(state, motion);
      // A start left by an earlier translation is taken over with open still false. An "off" can
      // therefore use it but is still reported as lacking a start of its own, and OpenStarts does
      // not complain when no "off" follows.
      Walk(motion).start = fields.Start;
      Walk(motion).value = fields.Value;
    }
    // Element 0 is copied too, so that an index into table_ is the number of the mode and the last
    // index is the number of modes.
    for (int m = 0; m <= store_.ModeCount(); ++m) table_.push_back(store_.Mode(m));
    // The cut already stored is the other end when the demo has only one of the two cut comments.
    cutFrom_ = store_.CutFrom();
    cutTo_ = store_.CutTo();
    for (const BuiltInCommand& command : BuiltInCommands) names_.push_back(command.Text);
    for (int j = 1; j <= in_.macros.MacroCount; ++j)
      names_.push_back(in_.macros.entries[static_cast<std::size_t>(j)].MacroName);
  }

  // Gives the collected lines away, so a Checker serves for one run and must be a temporary or
  // moved from.
  CommandCheck Run() && {
    MacroListProblems();
    LoadedModes();
    for (int i = 1; i <= store_.FrameCount(); ++i) {
      const std::string& comment = store_.FrameComment(i);
      if (comment.empty()) continue;
      // Built-in commands are looked up before the MACRO names; MacroListProblems tells of a MACRO
      // hidden this way, and the two must keep the same order.
      if (const BuiltInCommand* command = FindBuiltInCommand(comment))
        BuiltIn(i, *command);
      else if (const MacroEntry* macro = FindMacro(in_.macros, comment))
        Macro(i, *macro);
      else
        NoCommand(i, comment);
    }
    OpenStarts();
    CutRangeLine();
    // Lines are added where the walk learns of them: a roll over frames 3 to 9 is added at frame 9
    // but belongs at 3. The sort is stable, so lines with the same first frame keep the order they
    // were added in, and those of frame 0 lead.
    std::stable_sort(check_.Lines.begin(), check_.Lines.end(),
                     [](const CheckLine& a, const CheckLine& b) { return a.First < b.First; });
    return std::move(check_);
  }

 private:
  // Counts on Spin, Roll and Turbulence having the values 1 to 3; any other value would reach
  // outside the array.
  MotionWalk& Walk(Motion motion) { return motions_[static_cast<std::size_t>(motion) - 1]; }

  void Command(int first, int last, std::string words) {
    check_.Lines.push_back({CheckKind::Command, first, last, std::move(words)});
  }
  // Frame 0 is for a problem of the MACRO list as a whole: CheckLineText then names no frame and
  // ProblemFrames leaves the line out.
  void Problem(int frame, std::string words) {
    check_.Lines.push_back({CheckKind::Problem, frame, frame, std::move(words)});
  }

  void MacroListProblems() {
    for (int j = 1; j <= in_.macros.MacroCount; ++j) {
      const std::string& name = in_.macros.entries[static_cast<std::size_t>(j)].MacroName;
      if (FindBuiltInCommand(name))
        Problem(0, in_.macroListName + ": MACRO " + Quoted(name) +
                       " is named like a built-in command, which is carried out instead; the MACRO is never applied");
    }
    if (!in_.macros.Whole)
      Problem(0, in_.macroListName + ": the list did not load whole: the file holds more commands than the " +
                     Number(MacroCapacity - 1) + " the list keeps; " +
                     (in_.macros.MacroCount == 0   ? std::string("no MACRO command is")
                      : in_.macros.MacroCount == 1 ? std::string("1 MACRO command is")
                                                   : Plural(in_.macros.MacroCount, "MACRO command") + " are") +
                     " in use");
  }

  // A mode past the table's 11, as loaded (or added by an earlier translation).
  void LoadedModes() {
    for (int m = ModeTableCapacity + 1; m <= store_.ModeCount(); ++m) {
      // A mode may stand after the last frame. With 20 frames and a mode before frame 21, the line
      // is put at frame 20 and its words say "after the last frame".
      const int before = store_.Mode(m).Frame;
      Problem(std::min<int>(before, store_.FrameCount()),
              "mode " + Number(m) + (before > store_.FrameCount() ? ", after the last frame," : " before this frame") +
                  " is more than the " + Number(ModeTableCapacity) + " the mode table holds");
    }
  }

  void BuiltIn(int i, const BuiltInCommand& command) {
    switch (command.Does) {
      case CommandDoes::CutFrom:
        // A later cut comment replaces an earlier one without a line, as only the last of each
        // kind counts. The second variable records that the value came from a comment and not from
        // the stored cut.
        cutFrom_ = fromAt_ = i;
        break;
      case CommandDoes::CutTo:
        cutTo_ = toAt_ = i;
        break;
      case CommandDoes::Panel: Panel(i, command); break;
      case CommandDoes::MotionStart: Start(i, command); break;
      case CommandDoes::MotionOff: Off(i, command); break;
    }
  }

  void Panel(int i, const BuiltInCommand& command) {
    // A copy, not a reference: the table may grow below, which can move its elements, and element
    // 1 may itself be the one overwritten. It is read anew for each command because an earlier one
    // may have changed it.
    const ModeEntry first = table_.size() > 1 ? table_[1] : ModeEntry{};
    // No value means the command cannot be carried out, 0 asks for a new element at the end, and
    // any other number is the element to overwrite.
    const std::optional<int> element = PanelElement(first, modesAt_.At(i));
    if (!element) {
      const std::string_view reads = PanelText(command.Panel);
      Problem(i, Quoted(command.Text) + (reads != command.Text ? " becomes " + Quoted(reads) + " and" : "") +
                     " stays a comment: " +
                     (firstOverwrittenAt_ ? "the panel command at frame " + Number(firstOverwrittenAt_) +
                                                " overwrites the first mode"
                      : store_.ModeCount() == 0 ? std::string("the demo has no mode to copy")
                                                : std::string("the demo does not begin with a mode of kind 41")));
      return;
    }
    int target = *element;
    const bool added = target == 0;
    std::string what = "a copy of the first mode before this frame";
    if (added) {
      // With three modes the table has four elements, so the new one gets number 4. It is entered
      // in modesAt_ as well, so that later panel commands look it up along with the loaded modes.
      table_.emplace_back();
      target = static_cast<int>(table_.size()) - 1;
      modesAt_.Add(i, target);
    } else if (target == 1) {
      what = "in place of the first mode";
    } else {
      // The words depend on the kind of the entry being replaced, so they are chosen before the
      // entry is written.
      what = PanelOf(table_[target].Kind) != PanelState::None
                 ? "a copy of the first mode in place of the panel entry before this frame"
                 : "a copy of the first mode in place of mode " + Number(target);
    }
    table_[target] = PanelEntry(first, static_cast<std::int16_t>(i), command.Panel);
    Command(i, i, std::string("panel ") + (command.Panel == PanelState::On ? "on, " : "off, ") + what);
    if (target == 1) {
      firstOverwrittenAt_ = i;
      Problem(i, Quoted(command.Text) +
                     " overwrites the first mode, which every panel command copies; the later panel commands stay "
                     "comments");
    }
    // Only growth is reported here. An element past the limit that is merely replaced already had
    // its line, from LoadedModes or from the command that added it.
    if (added && target > ModeTableCapacity)
      Problem(i, Quoted(command.Text) + " adds mode " + Number(target) + ", more than the " +
                     Number(ModeTableCapacity) + " the mode table holds");
  }

  void Start(int i, const BuiltInCommand& command) {
    MotionWalk& walk = Walk(command.Moves);
    const MotionWords words = WordsOf(command.Moves);
    if (walk.open)
      Problem(i, Quoted(command.Text) + " starts a " + words.noun + " before the one from frame " +
                     Number(walk.startAt) + " has its " + Quoted(OffText(command.Moves)) + "; the " + words.noun +
                     " from frame " + Number(walk.startAt) + " is dropped");
    // The new start takes the place of an open one: after starts at frames 3 and 7, an "off" at 10
    // moves frames 7 to 10 only.
    walk.start = walk.startAt = i;
    walk.value = command.Value;
    walk.startCommand = &command;
    walk.open = true;
  }

  void Off(int i, const BuiltInCommand& command) {
    MotionWalk& walk = Walk(command.Moves);
    const MotionWords words = WordsOf(command.Moves);
    // The start must lie before this frame. One set during this walk always does, so a start that
    // fails here was left by an earlier translation.
    const bool moves = walk.start != 0 && walk.start < i;
    if (moves) Command(walk.start, i, SpanWords(command.Moves, walk.value));
    if (!walk.open) {
      std::string said = Quoted(command.Text) + " has no " + EitherOf(StartTexts(command.Moves)) +
                         (walk.lastOff ? " since the " + Quoted(command.Text) + " at frame " + Number(walk.lastOff)
                                       : std::string(" before it"));
      // A start of 0 also makes moves false, so it is tested first; otherwise the report would
      // speak of a start at frame 0.
      if (walk.start == 0)
        said += std::string("; nothing is ") + words.done;
      else if (!moves)
        said += "; the start an earlier translation left at frame " + Number(walk.start) +
                " is not before it, so nothing is " + words.done;
      else if (walk.lastOff)
        said += std::string("; it ") + words.does + " frames " + Number(walk.start) + "-" + Number(i) + " again";
      else
        said += std::string("; it ") + words.does + " frames " + Number(walk.start) + "-" + Number(i) +
                ", from the start an earlier translation left";
      Problem(i, said);
    }
    // The start and its value are kept. After a roll from 3 to 9, a second "off" at 12 moves
    // frames 3 to 12 again, and gets both a command line and a problem line.
    walk.open = false;
    walk.lastOff = i;
  }

  void OpenStarts() {
    for (Motion motion : {Motion::Spin, Motion::Roll, Motion::Turbulence}) {
      const MotionWalk& walk = Walk(motion);
      // At most one start for each motion is left here, since Start has already reported those
      // replaced by a later one.
      if (walk.open)
        Problem(walk.startAt, Quoted(walk.startCommand->Text) + " has no " + Quoted(OffText(motion)) +
                                  " after it; nothing is " + WordsOf(motion).done);
    }
  }

  void CutRangeLine() {
    if (!fromAt_ && !toAt_) return;
    // Both ends are kept: a cut from 10 to 25 saves 16 frames.
    if (const std::optional<CutRange> cut = ProperCut(cutFrom_, cutTo_)) {
      Command(cut->From, cut->To, "the cut range; a save keeps these " + Plural(cut->To - cut->From + 1, "frame"));
      return;
    }
    const std::string whole = "; the whole demo is saved";
    if (cutTo_ < cutFrom_) {
      if (fromAt_ && toAt_)
        Problem(toAt_, Quoted(CutToCommand) + " comes before " + Quoted(CutFromCommand) + " at frame " +
                           Number(fromAt_) + whole);
      else if (toAt_)
        Problem(toAt_, Quoted(CutToCommand) + " comes before frame " + Number(cutFrom_) +
                           ", where an earlier translation began the cut" + whole);
      else
        Problem(fromAt_, Quoted(CutFromCommand) + " comes after frame " + Number(cutTo_) +
                             ", where an earlier translation ended the cut" + whole);
      return;
    }
    // When both ends are the same frame, only one can come from a comment, as a comment is one
    // command; the other was stored before.
    Problem(toAt_ ? toAt_ : fromAt_, Quoted(toAt_ ? CutToCommand : CutFromCommand) + " leaves frame " +
                                         Number(cutFrom_) +
                                         " alone between the cuts; a cut keeps two frames or more, so the whole "
                                         "demo is saved");
  }

  void Macro(int i, const MacroEntry& macro) {
    Command(i, i, "MACRO " + macro.MacroName + " adds " + KeySeriesLine(macro.MacroKeys, ' ') +
                      (MacroKeysGoFirst(store_.FrameKeys(i)) ? " in front of the frame's keys" : ""));
  }

  // A comment that is no command: a near miss of a name, or one written
  // like a command.
  void NoCommand(int i, const std::string& comment) {
    if (const std::optional<std::size_t> near = NearMiss(comment, names_)) {
      Problem(i, Quoted(comment) + " is no command; did you mean " + Quoted(names_[*near]) + "?");
      return;
    }
    const std::optional<std::string> word = CommandFormWord(comment);
    // Ordinary remarks end here without a line.
    if (!word) return;
    std::vector<std::string_view> meant;
    for (const BuiltInCommand& command : BuiltInCommands)
      if (NearWord(*word, CommandWord(command.Text))) meant.push_back(command.Text);
    Problem(i, meant.empty() ? Quoted(comment) + " is written like a command but is none; it stays a comment"
                             : Quoted(comment) + " is no command; did you mean " + EitherOf(meant) + "?");
  }

  // The input is not copied, and names_ holds views into its MACRO list, so it must outlive the
  // Checker unchanged.
  const CommandCheckInput& in_;
  const FrameStore& store_;
  CommandCheck check_;
  std::vector<std::string_view> names_;  // the built-in commands, then the MACRO names
  std::array<MotionWalk, 3> motions_{};
  std::vector<ModeEntry> table_;  // the mode table as the panel commands change it, from element 0
  ModesByFrame modesAt_;
  int firstOverwrittenAt_ = 0;
  int cutFrom_ = 0, cutTo_ = 0;
  int fromAt_ = 0, toAt_ = 0;  // the frames of the cut comments; 0 without one
};

}  // namespace

int CommandCheck::Commands() const {
  return static_cast<int>(std::count_if(Lines.begin(), Lines.end(),
                                        [](const CheckLine& line) { return line.Kind == CheckKind::Command; }));
}

// Every line that is not a command counts as a problem, so a further kind of line would be counted
// here too.
int CommandCheck::Problems() const { return static_cast<int>(Lines.size()) - Commands(); }

std::set<int> CommandCheck::ProblemFrames() const {
  std::set<int> frames;
  for (const CheckLine& line : Lines)
    if (line.Kind == CheckKind::Problem && line.First > 0)
      for (int frame = line.First; frame <= line.Last; ++frame) frames.insert(frame);
  return frames;
}

CommandCheck CheckCommands(const CommandCheckInput& input) { return Checker(input).Run(); }

std::string CheckLineText(const CheckLine& line) {
  if (line.First == 0) return line.Words;
  if (line.First == line.Last) return "frame " + Number(line.First) + ": " + line.Words;
  return "frames " + Number(line.First) + "-" + Number(line.Last) + ": " + line.Words;
}

std::string CheckCountText(const CommandCheck& check) {
  return Count(check.Commands(), "command") + ", " + Count(check.Problems(), "problem");
}

// The count line is there even without findings: "no commands, no problems".
std::vector<std::string> CheckReportLines(const CommandCheck& check) {
  std::vector<std::string> lines{CheckCountText(check)};
  for (const CheckLine& line : check.Lines) lines.push_back(CheckLineText(line));
  return lines;
}

}  // namespace korvane
