// Undo, redo and the history: random sessions whose save equals the save of
// the changes left done, the notices of U and R, the frame menu's undo on
// the frame changed, and the history screen with its steps file.
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/frames/frame_menu.h"
#include "editor/history/history_screen.h"
#include "editor/shell/error_report.h"
#include "editor/shell/main_program.h"
#include "engine/comment_import.h"
#include "engine/frame_changes.h"
#include "engine/history.h"
#include "engine/marking.h"
#include "engine/steps_file.h"
#include "engine/translator.h"
#include "base/text_helpers.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/temporary_directory.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// TRIP.DEM: a long mode with its joint byte before frame 1, 40 frames, keys
// on every fourth, a few comments; and a MACRO command "gear".
void LoadTrip(TestProgram& t) {
  std::string frames;
  // Comments fall on frames 7, 14, 21, 28 and 35, which leaves 35 of the 40 without one. The
  // notices expected further down ("mark of 35 frames") rest on that count, so a change here
  // changes them too. Frame 28 gets both a comment and keys.
  for (int i = 1; i <= 40; ++i)
    frames += Frame({.x = i * 65536, .pitch = static_cast<std::uint16_t>(i * 300)},
                    (i % 7 == 0 ? Comment("over the field") : "") + (i % 4 == 0 ? "\x46\x50" : ""));
  t.WriteFile("TRIP.DEM", ModeRecord(ModeSize::Long, Joint::Byte) + frames);
  // The entries are filled from index 1, and "gear" is also among the random comments below, so a
  // translation can meet a macro name.
  t.p.macros.entries[1] = {"gear", "\x47\x48"};
  t.p.macros.MacroCount = 1;
  LoadDemo(t.p, "TRIP.DEM");
}

// The bytes a save of the store writes, with modes and centred comments.
std::string Saved(const FrameStore& store) {
  std::string bytes;
  // The writer hands the save over piece by piece. Joined in order the pieces are the whole save,
  // so two stores can be compared by their bytes without writing a file.
  WriteSavedDemo(
      store, SaveAnswers{true, true, false}, [&](std::string_view piece) { bytes += piece; }, [](int) {});
  return bytes;
}

using Operation = std::function<void(TestProgram&)>;

// A change drawn at random: any of the editor's operations on a random frame.
Operation RandomOperation(std::mt19937& draw) {
  // Gives 0 to n - 1. The numbers of mt19937 are fixed by the C++ standard, which the library's
  // distributions do not promise.
  const auto below = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  // Twelve entries, the number given to below(12) in both places that pick one; a longer or
  // shorter list needs both changed.
  const char* comments[] = {"roll(left)", "roll(off)", "turb(high)", "turb(off)", "spin(right)", "spin(off)",
                            "cut(from)",  "cut(to)",   "panel(on)",  "gear",      "#5",        "a caption"};
  // Frames count from 1, so this gives 1 to 40, the frames of TRIP.DEM.
  const int frame = 1 + below(40);
  switch (below(7)) {
    case 0: {
      // Everything random is settled here, before the lambda is made, and is captured by value.
      // The test runs the same operation again on a second program, and it must do exactly the
      // same there.
      const std::string comment = comments[below(12)];
      return [=](TestProgram& t) { ReplaceComment(EngineOf(t.p), frame, comment); };
    }
    case 1: {
      // The second number goes up to 299, past the 255 that fits in a byte, so the series drawn
      // include numbers out of range.
      const std::string line = std::to_string(below(256)) + "," + std::to_string(below(300));
      return [=](TestProgram& t) { ReplaceKeySeries(EngineOf(t.p), frame, ParseKeySeries(line)); };
    }
    case 2: return [](TestProgram& t) { ClearAllKeys(EngineOf(t.p)); };
    case 3: {
      // A list of one entry in the form of a comment file, for example "12,gear" and then the line
      // "-1,". The text is passed in directly, so no TRIP.BRD has to exist.
      const std::string list = std::to_string(frame) + "," + comments[below(12)] + "\r\n-1,\r\n";
      return [=](TestProgram& t) { ImportCommentText(EngineOf(t.p), "TRIP.BRD", list); };
    }
    case 4: return [](TestProgram& t) { Mark(EngineOf(t.p), MarkFlag::Mark); };
    case 5: return [](TestProgram& t) { Mark(EngineOf(t.p), MarkFlag::Unmark); };
    default: return [](TestProgram& t) { Translate(EngineOf(t.p)); };
  }
}

TEST(History, RandomChangesUndosAndRedosSaveAsTheChangesLeftDone) {
  // The fixed seed gives the same sessions on each run, so a failing round can be run again.
  std::mt19937 draw(20261225);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    TestProgram t;
    LoadTrip(t);
    const std::string unedited = Saved(t.p.store);
    // A plain model of the history: the back of done is what the next undo must take, the back of
    // undone what the next redo must bring back.
    std::vector<Operation> done, undone;
    for (int n = 0; n < 25; ++n) {
      // 0 asks for an undo and 1 for a redo. With 2 or 3, or when the stack asked for is empty, a
      // new change is made, so the first step of a round is always a change.
      const unsigned what = draw() % 4;
      if (what == 0 && !done.empty()) {
        ASSERT_TRUE(UndoLast(EngineOf(t.p)));
        undone.push_back(done.back());
        done.pop_back();
      } else if (what == 1 && !undone.empty()) {
        ASSERT_TRUE(RedoNext(EngineOf(t.p)));
        done.push_back(undone.back());
        undone.pop_back();
      } else {
        // Each operation counts as one step in the model, even one that alters no frame, so the
        // history has to record those too or the two drift apart.
        done.push_back(RandomOperation(draw));
        done.back()(t);
        undone.clear();
      }
    }
    // The history must run out exactly when the model does. Asking takes a step back, so the redo
    // below restores the state before the saves are compared.
    EXPECT_EQ(UndoLast(EngineOf(t.p)) != nullptr, !done.empty());
    if (!done.empty()) {
      ASSERT_TRUE(RedoNext(EngineOf(t.p)));
    }
    // The reference: a fresh program that runs only the changes left done, in order, and never
    // undoes anything.
    TestProgram direct;
    LoadTrip(direct);
    for (const Operation& operation : done) operation(direct);
    EXPECT_EQ(Saved(t.p.store), Saved(direct.p.store));
    EXPECT_EQ(t.p.store.UnsavedChanges(), direct.p.store.UnsavedChanges());
    EXPECT_EQ(t.p.store.UntranslatedChanges(), direct.p.store.UntranslatedChanges());
    // Everything undone: the demo as loaded, nothing unsaved.
    while (UndoLast(EngineOf(t.p))) {
    }
    EXPECT_EQ(Saved(t.p.store), unedited);
    EXPECT_FALSE(t.p.store.UnsavedChanges());
    EXPECT_FALSE(t.p.store.UntranslatedChanges());
  }
}

TEST(History, ANewChangeDropsWhatCouldHaveBeenRedone) {
  TestProgram t;
  LoadTrip(t);
  ReplaceComment(EngineOf(t.p), 3, "first");
  ReplaceComment(EngineOf(t.p), 4, "second");
  UndoLast(EngineOf(t.p));
  ReplaceComment(EngineOf(t.p), 5, "third");
  EXPECT_EQ(RedoNext(EngineOf(t.p)), nullptr);
  // The steps left are "first" and "third". Frame 4 is without a comment again, as it was loaded.
  EXPECT_EQ(t.p.history.DoneCount(), 2u);
  EXPECT_EQ(t.p.store.FrameComment(4), "");
}

// The main menu on TRIP.DEM with the given keys; the run ends with Q, Y.
void MainMenuKeys(TestProgram& t, const std::string& keys) {
  LoadTrip(t);
  t.Type(keys + "qy");
  // Leaving the main menu throws ProgramEnded, so the throw is the expected way back here and the
  // caller can then look at the program. An onWait hook has to be set before this call.
  EXPECT_THROW(MainMenu(t.p), ProgramEnded);
}

TEST(History, TheNoticesOfUndoAndRedo) {
  struct Case {
    std::string keys;
    std::string notice;  // the message band of the last notice
  };
  // The brackets tell how many steps remain. In "mmu" the second mark finds nothing left to mark,
  // yet it is a step of its own: undoing it reports 0 frames and leaves the first mark, "1 more".
  const Case cases[] = {
      {"mu", " Undone: mark of 35 frames (no more) "},
      {"mur", " Redone: mark of 35 frames (1 to undo) "},
      {"mmu", " Undone: mark of 0 frames (1 more) "},
      {"tu", " Undone: translation of 0 frames (no more) "},
      {std::string("m") + CtrlUKey + "u", " Undone: unmark of 35 frames (1 more) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t;
    std::string notice;
    // Runs at each wait for a key. Columns 10 to 18 of row 18 hold the nine characters of the box
    // title; a later notice replaces an earlier one, so "mur" ends with the redo's.
    t.console.onWait = [&](const Screen& s) {
      if (s.RowText(18, 10, 18) == " Undo... " || s.RowText(18, 10, 18) == " Redo... ")
        notice = s.RowText(20, 9, 67);
    };
    MainMenuKeys(t, c.keys);
    EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
  }
}

TEST(History, NothingToUndoOrRedoSoundsTheRefusedKeyTone) {
  TestProgram t;
  MainMenuKeys(t, "ur");
  int refused = 0;
  // Each comparison adds 1 or 0. Only the tone of 200.0 and 1.0 counts, once for U and once for R,
  // so other sounds do not matter.
  for (const auto& tone : t.speaker.tones) refused += tone == std::make_pair(200.0, 1.0);
  EXPECT_EQ(refused, 2);
  EXPECT_FALSE(t.p.store.UnsavedChanges());
}

TEST(History, TheFrameMenuUndoesOnTheFrameChanged) {
  TestProgram t;
  LoadTrip(t);
  // Frame 7's comment replaced, then frame 2 shown; U shows frame 7 again
  // with its comment as loaded, and R with the new one.
  t.Type("f");
  t.TypeLine("7");
  t.Type("ec");
  t.TypeLine("new words");
  t.Type("f");
  t.TypeLine("2");
  std::vector<std::string> shown;
  // One entry for each wait: the frame line, the comment line and the notice row.
  t.console.onWait = [&](const Screen& s) { shown.push_back(s.RowText(5) + "|" + s.RowText(6) + "|" + s.RowText(20)); };
  t.Type("ur");
  t.Key(Esc);
  FrameMenu(t.p);
  // The last wait is the one that reads Esc, after R has been carried out; the one before it reads
  // R, after U. The check keeps the index below in range.
  ASSERT_GE(shown.size(), 3u);
  const std::string afterUndo = shown[shown.size() - 2], afterRedo = shown.back();
  EXPECT_NE(afterUndo.find(" Frame # 7 "), std::string::npos) << afterUndo;
  EXPECT_NE(afterUndo.find(" Comment:over the field"), std::string::npos) << afterUndo;
  EXPECT_NE(afterUndo.find(" Undone: comment of frame 7 (no more) "), std::string::npos) << afterUndo;
  EXPECT_NE(afterRedo.find(" Comment:new words"), std::string::npos) << afterRedo;
  EXPECT_NE(afterRedo.find(" Redone: comment of frame 7 (1 to undo) "), std::string::npos) << afterRedo;
  EXPECT_EQ(t.p.store.FrameComment(7), "new words");
}

TEST(History, TheScreenListsTheStepsDoneAndWWritesThem) {
  TestProgram t;
  LoadTrip(t);
  t.WriteFile("TRIP.BRD", "3,take off\r\n-1,\r\n");
  ImportCommentText(EngineOf(t.p), "TRIP.BRD", t.ReadFile("TRIP.BRD"));
  Mark(EngineOf(t.p), MarkFlag::Mark);
  UndoLast(EngineOf(t.p));  // the mark is undone: not listed
  ReplaceComment(EngineOf(t.p), 5, "it's here");
  ReplaceKeySeries(EngineOf(t.p), 8, ParseKeySeries("70,80"));
  ReplaceComment(EngineOf(t.p), 20, "turb(on)");
  ReplaceComment(EngineOf(t.p), 30, "turb(off)");
  Translate(EngineOf(t.p));
  std::vector<std::string> rows;
  t.console.onWait = [&](const Screen& s) {
    // Cleared at each wait, so the rows kept are those of the last one, when W has written its
    // file and the next key is awaited.
    rows.clear();
    for (int row = 1; row <= 25; ++row) rows.push_back(s.RowText(row));
  };
  t.Type("wx");
  HistoryScreen(t.p);
  // Six changes give seven lines, because the translation is written as its seed and then the
  // translation itself.
  const std::vector<std::string> steps = {" --import TRIP.BRD", " --comment 5=it's here", " --keys-of 8=70,80",
                                          " --comment 20=turb(on)", " --comment 30=turb(off)", " --seed 36000.00",
                                          " --translate"};
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].substr(4, 7), "History");
  // The command from row 5, wrapping, then a blank row and the steps.
  std::size_t end = 4;
  std::string command;
  // The rows are joined at their full 80 columns, so the wrapped command comes together with its
  // blanks intact; the first blank row ends it.
  for (; !StripBlanks(rows[end]).empty(); ++end) command += rows[end];
  // The command is quoted for a shell: the apostrophe in "it's" closes the quotes, stands escaped
  // and opens them again. Plain values such as 8=70,80 stay unquoted.
  EXPECT_EQ(StripBlanks(command),
            "korvane-dem edit TRIP.DEM -o OUT.DEM --import TRIP.BRD --comment '5=it'\\''s here' --keys-of "
            "8=70,80 --comment '20=turb(on)' --comment '30=turb(off)' --seed 36000.00 --translate");
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(rows[end + 1 + i], steps[i] + std::string(80 - steps[i].size(), ' ')) << i;
  EXPECT_NE(rows[19].find(" Steps written to TRIP.STP "), std::string::npos) << rows[19];
  // The steps file has one option a line and no shell quoting, so "it's here" stands there as
  // typed.
  std::string file = "# The changes made to TRIP.DEM: korvane-dem edit TRIP.DEM -o OUT.DEM --steps TRIP.STP\n";
  for (const std::string& step : steps) file += step.substr(1) + "\n";
  EXPECT_EQ(t.ReadFile("TRIP.STP"), file);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

// A demo named on the command line may have 60 characters: the notice of W
// shortens the name, as the information line does, to stay in its box.
TEST(History, WOnADemoOfALongNameWritesItsStepsFile) {
  TestProgram t;
  // 56 characters and ".dem" make the 60.
  const std::string base(56, 'x');
  t.WriteFile(base + ".dem", Frames(3));
  LoadDemo(t.p, base + ".dem");
  Mark(EngineOf(t.p), MarkFlag::Mark);
  std::string notice;
  t.console.onWait = [&](const Screen& s) { notice = s.RowText(20); };
  t.Type("wx");
  HistoryScreen(t.p);
  EXPECT_NE(notice.find(" Steps written to xxxxxxxxxxxxxxxxx... "), std::string::npos) << notice;
  // Only the notice is shortened: the file keeps the full name, with .STP in place of .dem.
  EXPECT_NE(t.ReadFile(base + ".STP").find("\n--mark\n"), std::string::npos);
}

TEST(StepsFile, LinesOfAStepsFile) {
  // Seven lines, the last without a line end. Comments and blank lines are left out of the result
  // but still counted, so --mark is number 2 and --translate number 7.
  const std::vector<StepsFileLine> lines =
      StepsFileLines("# a comment\r\n--mark\r\n\r\n   \n--comment 5=two  blanks \n--keys-of 3=\n--translate");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(lines[0].option, "--mark");
  EXPECT_FALSE(lines[0].hasValue);
  EXPECT_EQ(lines[1].number, 5);
  // The double blank and the trailing blank belong to the comment and must survive the reading.
  EXPECT_EQ(lines[1].value, "5=two  blanks ");
  EXPECT_TRUE(lines[2].hasValue);
  EXPECT_EQ(lines[2].value, "3=");
  EXPECT_EQ(lines[3].number, 7);
}

// A seed is written "36000.25" also where the locale writes numbers with a
// comma, as korvane-dem edit --steps reads it back.
TEST(StepsFile, TheSeedIsWrittenWithAFullStopInAnyLocale) {
  const TemporaryDirectory locales;
  const std::string make = "localedef -i de_DE -f UTF-8 '" + (locales.path() / "de_DE.UTF-8").string() + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
  // The C library looks for locales under LOCPATH, so it must be set before setlocale asks for the
  // one just made.
  setenv("LOCPATH", locales.path().c_str(), 1);
  // Copied into a string, because a later setlocale call may overwrite the text it returned.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  char comma[16];
  // Shows that the locale really is in force; without a comma here the test would pass without
  // proving anything.
  std::snprintf(comma, sizeof comma, "%.2f", 0.25);
  EXPECT_STREQ(comma, "0,25") << "the locale writes a comma";
  DemoChange change{{EditStep::Translate, ""}, {}, {}, {}, 36000.25};
  const std::vector<std::string> lines = StepLines(change);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_NUMERIC, before.c_str());
  unsetenv("LOCPATH");
  EXPECT_EQ(lines, (std::vector<std::string>{"--seed 36000.25", "--translate"}));
}

}  // namespace
}  // namespace korvane::test
