// The translator: which comments are commands, cuts, panel entries, MACRO
// keys, and the motions started and ended by comments across runs.
#include "editor/shell/error_report.h"
#include "editor/shell/main_program.h"
#include "engine/command_table.h"
#include "engine/roll_spin.h"
#include "engine/translator.h"
#include "editor/translate/command_passes.h"
#include "engine/turbulence.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::test {
namespace {

// A demo of the given frames with varied angles and positions, no comments.
void VariedFrames(TestProgram& t, int count) {
  StartStore(t.p.store);
  for (int f = 1; f <= count; ++f) {
    FrameRecord r;
    // The steps 23 and 41 share no factor with 360, so no bank or heading comes twice within 360
    // frames, and a change to the wrong frame shows up. Frame 16 gets bank 368 % 360 = 8.
    r.Bank = static_cast<float>((f * 23) % 360);
    r.Heading = static_cast<float>((f * 41) % 360);
    r.Pitch = 5;
    r.PosY = 1000;
    r.Seconds = 1;
    TakeFrame(t.p.store, "", "", r);
  }
  t.p.store.FinishLoad();
}

// Gives a reference into the store, so a test can both plant a comment and read what a run left of
// it.
std::string& Comment(TestProgram& t, int f) { return Change(t.p.store).Comment(f); }

// A motion run on its own, as the translator runs it within one change.
template <typename Motion>
void Direct(TestProgram& t, Motion motion, std::int16_t s, std::int16_t e, std::int16_t d) {
  ChangeRecorder change(t.p.store);
  motion(EngineOf(t.p), change, s, e, d);
}

void AddMacro(TestProgram& t, const std::string& name, const std::string& keys) {
  MacroList& list = t.p.macros;
  // The count is raised before it serves as the index, so entries are numbered from 1 and
  // MacroCount is also the last slot in use.
  ++list.MacroCount;
  list.entries[list.MacroCount] = {name, keys};
}

// A mode table entry: kind, frame it precedes, length, file position.
void AddMode(TestProgram& t, std::int16_t kind, std::int16_t frame, std::int16_t length, std::int32_t filePos) {
  ChangeRecorder change(t.p.store);
  // AddMode gives the number of the new element, and the assignment then fills all four of its
  // fields at once.
  change.Mode(change.AddMode()) = {kind, frame, length, filePos};
}

void ExpectMode(const TestProgram& t, int element, std::int16_t kind, std::int16_t frame, std::int16_t length,
                std::int32_t filePos) {
  const ModeEntry& m = t.p.store.Mode(element);
  EXPECT_EQ(m.Kind, kind) << "element " << element;
  EXPECT_EQ(m.Frame, frame) << "element " << element;
  EXPECT_EQ(m.Length, length) << "element " << element;
  EXPECT_EQ(m.FilePos, filePos) << "element " << element;
}

std::vector<float> Banks(const FrameStore& store) {
  std::vector<float> banks;
  // Frames count from 1 but the vector from 0, so banks[0] belongs to frame 1.
  for (int f = 1; f <= store.FrameCount(); ++f) banks.push_back(store.Record(f).Bank);
  return banks;
}

TEST(Translate, OnlyTheWholeCommentByteForByteIsACommand) {
  TestProgram t;
  VariedFrames(t, 20);
  // The first seven are near misses of real commands: wrong case, a blank at the end or inside, a
  // letter too many. Entry i goes to frame i + 1, so "hello" sits on frame 8, where it meets the
  // macro "Hello" that differs only in case.
  const std::vector<std::string> noCommands = {"Cut(from)", "CUT(FROM)", "cut(from) ", "cut (from)",
                                               "roll(Left)", "panel(on) ", "turb(off)x", "hello"};
  for (std::size_t i = 0; i < noCommands.size(); ++i) Comment(t, static_cast<int>(i) + 1) = noCommands[i];
  Comment(t, 12) = "cut(from)";
  Comment(t, 15) = "cut(to)";
  AddMacro(t, "Hello", "\x01");

  Translate(t.p);

  for (std::size_t i = 0; i < noCommands.size(); ++i) EXPECT_EQ(Comment(t, static_cast<int>(i) + 1), noCommands[i]);
  EXPECT_EQ(t.p.store.CutFrom(), 12);
  EXPECT_EQ(t.p.store.CutTo(), 15);
  EXPECT_EQ(Comment(t, 12), "");
  EXPECT_EQ(Comment(t, 15), "");
  // Macro names are compared with case as well; otherwise frame 8 would now hold code 1.
  EXPECT_EQ(t.p.store.FrameKeys(8), "");
  EXPECT_EQ(t.p.commands.RollStart, 0);
  EXPECT_FALSE(t.p.store.MotionTranslated());
  EXPECT_FALSE(t.p.store.ModesEdited());
}

TEST(Translate, LaterCutFromWins) {
  TestProgram t;
  VariedFrames(t, 10);
  Comment(t, 3) = "cut(from)";
  Comment(t, 7) = "cut(from)";
  Translate(t.p);
  EXPECT_EQ(t.p.store.CutFrom(), 7);
  EXPECT_EQ(Comment(t, 3), "");
  EXPECT_EQ(Comment(t, 7), "");
  // Without a cut(to) the end of the cut stays on the last frame, here 10.
  EXPECT_EQ(t.p.store.CutTo(), 10);
}

TEST(Translate, MacroKeysGoBeforeAClosingCode70AndAfterAnythingElse) {
  struct Case {
    std::string keys, expected;
  };
  // The length is given because the series holds a zero byte; built from the literal alone, the
  // string would end after \x10.
  const std::string macro("\x10\x00\xff", 3);
  // Code 70 is \x46, and it counts only as the last key. The macro then goes in front of the whole
  // series, not just before that last key: 50 46 becomes 10 00 ff 50 46. In 46 50 the code comes
  // first, so the macro is appended.
  const Case cases[] = {
      {"\x50\x46", macro + "\x50\x46"},
      {"\x46\x50", "\x46\x50" + macro},
      {"\x46", macro + "\x46"},
      {"", macro},
  };
  TestProgram t;
  VariedFrames(t, 10);
  AddMacro(t, "climb", macro);
  AddMacro(t, "climb", "\x02");    // the lower slot wins
  AddMacro(t, "cut(from)", "\x03");  // built-in commands come first
  for (int i = 0; i < 4; ++i) {
    Comment(t, i + 1) = "climb";
    Change(t.p.store).Keys(i + 1) = cases[i].keys;
  }
  Comment(t, 6) = "cut(from)";
  Comment(t, 7) = "Climb";

  Translate(t.p);

  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.p.store.FrameKeys(i + 1), cases[i].expected) << i;
    EXPECT_EQ(Comment(t, i + 1), "");
  }
  EXPECT_EQ(t.p.store.FrameKeys(6), "");
  EXPECT_EQ(t.p.store.CutFrom(), 6);
  EXPECT_EQ(Comment(t, 7), "Climb");
  EXPECT_EQ(t.p.store.FrameKeys(7), "");
}

TEST(Translate, PanelCommandsAddCopiesOfAFirstKind41Mode) {
  TestProgram t;
  VariedFrames(t, 20);
  AddMode(t, 41, 1, 528, 1);
  AddMode(t, 30, 6, 519, 2000);
  AddMode(t, 40, 6, 527, 2600);  // the last mode before frame 6
  Comment(t, 3) = "panel(on)";
  Comment(t, 6) = "panel(down)";
  Comment(t, 9) = "panel(up)";
  Comment(t, 12) = "panel(off)";

  Translate(t.p);

  // Three modes were there and three are new: frames 3, 9 and 12 had no entry and get elements 4,
  // 5 and 6, appended without sorting the table by frame. Frame 6 has two entries already, and the
  // later one, element 3, is overwritten instead.
  EXPECT_EQ(t.p.store.ModeCount(), 6);
  ExpectMode(t, 1, 41, 1, 528, 1);
  ExpectMode(t, 2, 30, 6, 519, 2000);
  // On and up give kind 241, down and off give 141. Length 528 and file position 1 are copied from
  // element 1; only the kind and the frame differ.
  ExpectMode(t, 3, 141, 6, 528, 1);
  ExpectMode(t, 4, 241, 3, 528, 1);
  ExpectMode(t, 5, 241, 9, 528, 1);
  ExpectMode(t, 6, 141, 12, 528, 1);
  for (int f : {3, 6, 9, 12}) EXPECT_EQ(Comment(t, f), "") << f;
  EXPECT_TRUE(t.p.store.ModesEdited());
}

TEST(Translate, PanelOnTheFirstFrameOverwritesElementOneAndEndsPanelling) {
  TestProgram t;
  VariedFrames(t, 10);
  AddMode(t, 41, 1, 528, 1);
  Comment(t, 1) = "panel(on)";
  Comment(t, 4) = "panel(down)";
  Translate(t.p);
  // Element 1 is itself the entry of frame 1, so it turns from kind 41 into 241. After that no
  // kind 41 leads the table, and the command on frame 4 has nothing to copy: it adds no element
  // and stays as a comment, with down rewritten as off.
  EXPECT_EQ(t.p.store.ModeCount(), 1);
  ExpectMode(t, 1, 241, 1, 528, 1);
  EXPECT_EQ(Comment(t, 1), "");
  EXPECT_EQ(Comment(t, 4), "panel(off)");
  EXPECT_TRUE(t.p.store.ModesEdited());
}

TEST(Translate, PanelWithoutAKind41ModeAtTheStartStaysAsAComment) {
  struct Case {
    std::int16_t kind;
    std::int32_t filePos;  // 0: no mode at all
  };
  // Kinds 40 and 42 lie on either side of the required 41, the third case has the right kind but
  // at file position 150 instead of 1, and the last has an empty table.
  for (const Case c : {Case{40, 1}, Case{42, 1}, Case{41, 150}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.filePos);
    TestProgram t;
    VariedFrames(t, 10);
    if (c.filePos) AddMode(t, c.kind, 1, 528, c.filePos);
    const std::int16_t modes = t.p.store.ModeCount();
    Comment(t, 2) = "panel(up)";
    Comment(t, 5) = "panel(down)";
    Comment(t, 7) = "panel(on)";
    Translate(t.p);
    // A command that cannot be carried out is still put into its on or off form: up becomes on,
    // down becomes off, and on stays as it is.
    EXPECT_EQ(Comment(t, 2), "panel(on)");
    EXPECT_EQ(Comment(t, 5), "panel(off)");
    EXPECT_EQ(Comment(t, 7), "panel(on)");
    EXPECT_EQ(t.p.store.ModeCount(), modes);
    // The table holds at most one mode here, so element 2 lies past the count. Kind 0 shows that
    // nothing was written there without being counted.
    EXPECT_EQ(t.p.store.Mode(2).Kind, 0);
    EXPECT_FALSE(t.p.store.ModesEdited());
  }
}

TEST(Translate, APanelCommandOfALaterRunOverwritesTheEntryOfAnEarlierOne) {
  TestProgram t;
  VariedFrames(t, 10);
  AddMode(t, 41, 1, 528, 1);
  AddMode(t, 30, 8, 519, 2000);
  // The first run finds no entry for frame 5 and appends element 3 with kind 241. The second run
  // finds that element by its frame and turns it into 141, and on frame 8 it takes over element 2,
  // although that one had kind 30. So the count stays at 3.
  Comment(t, 5) = "panel(on)";
  Translate(t.p);
  Comment(t, 5) = "panel(off)";
  Comment(t, 8) = "panel(on)";
  Translate(t.p);
  EXPECT_EQ(t.p.store.ModeCount(), 3);
  ExpectMode(t, 2, 241, 8, 528, 1);
  ExpectMode(t, 3, 141, 5, 528, 1);
}

TEST(Translate, APanelEntryBeyondTheEleventhModeIsKept) {
  TestProgram t;
  VariedFrames(t, 30);
  AddMode(t, 41, 1, 528, 1);
  // Elements 2 to 11 get frames 4 to 22, so frame 25 matches none of them and its entry has to be
  // appended as element 12. Element 11 is checked afterwards to show that it was not overwritten.
  for (int j = 2; j <= 11; ++j) AddMode(t, 30, static_cast<std::int16_t>(j * 2), 519, 1000 * j);
  Comment(t, 25) = "panel(on)";
  Translate(t.p);
  EXPECT_EQ(t.p.store.ModeCount(), 12);
  ExpectMode(t, 12, 241, 25, 528, 1);
  ExpectMode(t, 11, 30, 22, 519, 11000);
}

TEST(Translate, RollSpinAndTurbulenceRunOverTheirStretchAtTheOffFrame) {
  TestProgram t, direct;
  VariedFrames(t, 60);
  VariedFrames(direct, 60);
  // The three stretches overlap, and a motion runs when its off frame is reached. The ends at 40,
  // 45 and 50 therefore give roll, spin, turbulence. The direct calls must keep this order, since
  // turbulence rounds the angles it finds.
  Comment(t, 10) = "roll(left)";
  Comment(t, 40) = "roll(off)";
  Comment(t, 15) = "spin(left)";
  Comment(t, 45) = "spin(off)";
  Comment(t, 20) = "turb(high)";
  Comment(t, 50) = "turb(off)";
  AddMacro(t, "gear", "\x47");
  Comment(t, 21) = "gear";

  Translate(t.p);

  Change(direct.p.store).Keys(21) = "\x47";  // applied before the turbulence reaches it
  Direct(direct, Roll, 10, 40, +1);
  Direct(direct, Spin, 15, 45, -1);
  {
    ChangeRecorder change(direct.p.store);
    // The draws depend on the clock's seconds, and neither program has run a turbulence before, so
    // both draw the same numbers and the frames can be compared exactly.
    Turbulence(EngineOf(direct.p), change, 20, 50, 3, direct.clock.seconds);
  }
  for (int f = 1; f <= 60; ++f) {
    const FrameRecord& a = t.p.store.Record(f);
    const FrameRecord& b = direct.p.store.Record(f);
    EXPECT_EQ(a.Bank, b.Bank) << f;
    EXPECT_EQ(a.Heading, b.Heading) << f;
    EXPECT_EQ(a.PosY, b.PosY) << f;
    EXPECT_EQ(t.p.store.FrameKeys(f), direct.p.store.FrameKeys(f)) << f;
  }
  EXPECT_EQ(t.p.store.FrameKeys(21), "\x47");
  for (int f : {10, 15, 20, 21, 40, 45, 50}) EXPECT_EQ(Comment(t, f), "") << f;
  const CommandState& c = t.p.commands;
  // Start, end and setting stay in the state after the motion has run. Packed into vectors, a
  // mismatch prints all three values together.
  EXPECT_EQ(std::vector<int>({c.RollStart, c.RollEnd, c.RollDirection}), std::vector<int>({10, 40, 1}));
  EXPECT_EQ(std::vector<int>({c.SpinStart, c.SpinEnd, c.SpinDirection}), std::vector<int>({15, 45, -1}));
  EXPECT_EQ(std::vector<int>({c.TurbStart, c.TurbEnd, c.TurbLevel}), std::vector<int>({20, 50, 3}));
  EXPECT_TRUE(t.p.store.MotionTranslated());
}

TEST(Translate, StartCommandsSetDirectionAndLevel) {
  struct Case {
    std::string comment;
    std::int16_t CommandState::*start;
    std::int16_t CommandState::*setting;
    std::int16_t value;
  };
  // A plain on means right for a spin and level 2 for turbulence. The signs of the two motions are
  // opposite: left is +1 for a roll but -1 for a spin.
  const Case cases[] = {
      {"spin(right)", &CommandState::SpinStart, &CommandState::SpinDirection, 1},
      {"spin(on)", &CommandState::SpinStart, &CommandState::SpinDirection, 1},
      {"spin(left)", &CommandState::SpinStart, &CommandState::SpinDirection, -1},
      {"roll(right)", &CommandState::RollStart, &CommandState::RollDirection, -1},
      {"roll(left)", &CommandState::RollStart, &CommandState::RollDirection, 1},
      {"turb(low)", &CommandState::TurbStart, &CommandState::TurbLevel, 1},
      {"turb(on)", &CommandState::TurbStart, &CommandState::TurbLevel, 2},
      {"turb(high)", &CommandState::TurbStart, &CommandState::TurbLevel, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    TestProgram t;
    VariedFrames(t, 10);
    Comment(t, 6) = c.comment;
    Translate(t.p);
    EXPECT_EQ(t.p.commands.*c.start, 6);
    EXPECT_EQ(t.p.commands.*c.setting, c.value);
    EXPECT_EQ(Comment(t, 6), "");
    // A start command only records its frame and setting; the motion, and this flag with it, waits
    // for the off command.
    EXPECT_FALSE(t.p.store.MotionTranslated());
  }
}

TEST(Translate, OffBeforeItsStartMovesNothingButCounts) {
  TestProgram t;
  VariedFrames(t, 20);
  const std::vector<float> before = Banks(t.p.store);
  // When frame 5 is reached no roll has started and RollStart is still 0; the start on frame 9
  // comes too late for it. The turb(off) on frame 11 has no start at all.
  Comment(t, 5) = "roll(off)";
  Comment(t, 9) = "roll(left)";
  Comment(t, 11) = "turb(off)";
  Translate(t.p);
  EXPECT_EQ(Banks(t.p.store), before);
  EXPECT_TRUE(t.p.store.MotionTranslated());
  EXPECT_EQ(t.p.commands.RollStart, 9);
  EXPECT_EQ(t.p.commands.RollEnd, 5);
  EXPECT_EQ(Comment(t, 5), "");
  EXPECT_EQ(Comment(t, 11), "");
  for (int f = 1; f <= 20; ++f) EXPECT_EQ(t.p.store.FrameKeys(f), "") << f;
}

TEST(Translate, CommandStateCarriesOverToLaterRuns) {
  TestProgram t, direct;
  VariedFrames(t, 70);
  VariedFrames(direct, 70);
  Comment(t, 10) = "roll(left)";
  Translate(t.p);
  EXPECT_EQ(Banks(t.p.store), Banks(direct.p.store));

  Comment(t, 40) = "roll(off)";
  Translate(t.p);
  Direct(direct, Roll, 10, 40, +1);
  EXPECT_EQ(Banks(t.p.store), Banks(direct.p.store));

  Comment(t, 60) = "roll(off)";
  Translate(t.p);
  // The first off left RollStart at 10, so the second one rolls from 10 to 60 and moves frames of
  // the first stretch again. The direct program therefore needs both calls, not just the longer
  // one.
  Direct(direct, Roll, 10, 60, +1);
  EXPECT_EQ(Banks(t.p.store), Banks(direct.p.store));
  EXPECT_EQ(t.p.commands.RollEnd, 60);
}

TEST(Translate, AnOffOnItsOwnStartFrameMovesNothing) {
  TestProgram t;
  VariedFrames(t, 20);
  // A frame holds one comment, so a start and an off on the same frame take two runs.
  Comment(t, 8) = "roll(right)";
  Comment(t, 9) = "spin(on)";
  Comment(t, 10) = "turb(on)";
  Translate(t.p);
  // Copies the whole store after the start commands have been carried out, so the comparison
  // covers the second run alone.
  const FrameStore before = t.p.store;
  Comment(t, 8) = "roll(off)";
  Comment(t, 9) = "spin(off)";
  Comment(t, 10) = "turb(off)";
  Translate(t.p);
  for (int f = 1; f <= 20; ++f) {
    EXPECT_EQ(t.p.store.Record(f).Bank, before.Record(f).Bank) << f;
    EXPECT_EQ(t.p.store.Record(f).Heading, before.Record(f).Heading) << f;
    // A turbulence that does run gives keys even to its start frame if that has none, so the empty
    // series on frame 10 shows that it did not run.
    EXPECT_EQ(t.p.store.FrameKeys(f), "") << f;
  }
  for (int f : {8, 9, 10}) EXPECT_EQ(Comment(t, f), "") << f;
  EXPECT_TRUE(t.p.store.MotionTranslated());
}

// The list korvane-dem marks commands by is the list the translator carries
// out: each of them is cleared from its frame, a comment like them stays.
TEST(Translate, EveryBuiltInCommandIsCarriedOutAndClearedAndNoOtherComment) {
  for (const BuiltInCommand& builtIn : BuiltInCommands) {
    const std::string_view command = builtIn.Text;
    TestProgram t;
    VariedFrames(t, 8);
    // The panel commands need this mode to copy from; without it they would stay on frame 4 as
    // comments and fail the check.
    AddMode(t, 41, 1, 528, 1);
    Comment(t, 4) = std::string(command);
    Comment(t, 5) = std::string(command) + " ";
    Translate(t.p);
    EXPECT_EQ(Comment(t, 4), "") << command;
    EXPECT_EQ(Comment(t, 5), std::string(command) + " ") << command;
  }
}

TEST(Translate, ShowsProgressThenLeavesAClearScreen) {
  TestProgram t;
  VariedFrames(t, 3);
  Change(t.p.store).SetUntranslatedChanges(true);
  Comment(t, 2) = "cut(to)";
  std::vector<std::string> bands;
  // The screen has to be read during the run, as Translate leaves it blank. The three bands
  // expected below mean one update for each frame, with or without a command on it.
  t.console.onUpdate = [&](const Screen& s) {
    EXPECT_EQ(s.RowText(10, 7, 20), "Translating...");
    bands.push_back(s.RowText(12, 29, 39));
  };
  Translate(t.p);
  EXPECT_EQ(bands, std::vector<std::string>({" Frame:  1 ", " Frame:  2 ", " Frame:  3 "}));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.p.screen.At(12, 30).bg, 7);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
  EXPECT_EQ(t.p.store.CommentCount(), 0);  // as loaded
  EXPECT_EQ(t.p.store.KeyTotal(), 0);
  EXPECT_FALSE(t.p.store.UntranslatedChanges());
}

TEST(MainMenu, TranslateKeyTranslatesAndClearsUntranslatedChanges) {
  TestProgram t;
  VariedFrames(t, 5);
  Change(t.p.store).SetUntranslatedChanges(true);
  Comment(t, 4) = "cut(from)";
  // The t starts the translator; q and y then lead out of the menu, which ends by throwing
  // ProgramEnded, so the results are checked after the throw.
  t.Type("tqy");
  EXPECT_THROW(MainMenu(t.p), ProgramEnded);
  EXPECT_EQ(t.p.store.CutFrom(), 4);
  EXPECT_FALSE(t.p.store.UntranslatedChanges());
}

}  // namespace
}  // namespace korvane::test
