// The frame view/edit menu: its bar, the go-to prompt, stepping, the comment
// and key searches, Ctrl-K and the printer listing of the frames.
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "editor/frames/frame_menu.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::test {
namespace {

const std::string CtrlK = "\x0b", CtrlP = "\x10";

// The frame number shown on row 5.
int ShownFrame(const TestProgram& t) {
  const std::string row = StripBlanks(t.Row(5));
  EXPECT_EQ(row.rfind("Frame #", 0), 0u) << row;
  return std::stoi(row.substr(7));
}

// Runs the menu on the typed keys (Esc is added) and returns the frame shown.
int AfterKeys(TestProgram& t, const std::string& keys) {
  t.Type(keys);
  t.Key(Esc);
  FrameMenu(t.p);
  EXPECT_EQ(ShownFrame(t), t.p.view.CurrentFrame);
  return t.p.view.CurrentFrame;
}

TEST(FrameMenu, EntryShowsFrame1UnderTheMenuBar) {
  TestProgram t;
  FillStore(t.p.store, 412);
  t.p.view.CurrentFrame = 7;
  EXPECT_EQ(AfterKeys(t, ""), 1);
  EXPECT_EQ(t.Text(1, 5, 20), "Frame View/Edit Menu");
  EXPECT_EQ(t.Text(2, 5, 71), " (F)rame, (N)ext, (P)revious, find (C)omment or (K)ey, (E)dit or <esc> ");
  EXPECT_EQ(t.Text(3, 59, 20), " RACE.DEM    412/950");
  EXPECT_EQ(t.p.screen.At(3, 79).bg, 4);
  EXPECT_EQ(t.Text(5, 1, 21), " Frame # 1  ( 1  sec)");
  EXPECT_EQ(t.p.shell.LastMenuTitle, "Frame View/Edit Menu");
  EXPECT_EQ(t.p.shell.LastMenuKey, " 27");
}

TEST(FrameMenu, TheStatusShowsTheDemoLengthAsASingle) {
  TestProgram t;
  FillStore(t.p.store, 40, "TRIP.DEM", 12345678);
  AfterKeys(t, "");
  EXPECT_EQ(t.Text(3, 51, 28), " TRIP.DEM    40/1.234568E+07");
}

TEST(FrameMenu, NextAndPreviousStopAtTheEnds) {
  struct Case {
    std::string keys;
    int shown;
  };
  for (const Case& c : {Case{"p", 1}, Case{"nn", 3}, Case{"nnnn", 3}, Case{"nnnnp", 2}, Case{"nnnpppp", 1}}) {
    TestProgram t;
    FillStore(t.p.store, 3);
    EXPECT_EQ(AfterKeys(t, c.keys), c.shown) << c.keys;
  }
}

TEST(FrameMenu, TheFrameNumberPromptOnRow3) {
  TestProgram t;
  FillStore(t.p.store, 5);
  t.Type("f");
  EXPECT_THROW(FrameMenu(t.p), ScriptRanDry);
  EXPECT_EQ(t.Text(3, 4, 28), " Please enter frame number: ");
  EXPECT_EQ(t.p.screen.At(3, 4).fg, 15);
  EXPECT_EQ(t.p.screen.At(3, 4).bg, 4);
}

TEST(FrameMenu, FAnswersOutsideTheDemoChangeNothingAndHalvesGoToEven) {
  struct Case {
    std::string answer;
    int shown;
  };
  // Starting on frame 3 of 5.
  const Case cases[] = {{"0", 3},   {"-3", 3},  {"word", 3}, {"6", 3},  {"5.99", 5}, {"2.5", 2},
                        {"3.5", 4}, {"0.4", 1}, {"5.6", 5},  {" 4 ", 4}, {"1e0", 1},  {"", 3}};
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 5);
    t.Type("nnf");
    t.TypeLine(c.answer);
    EXPECT_EQ(AfterKeys(t, ""), c.shown) << '"' << c.answer << '"';
    EXPECT_EQ(t.p.screen.Background(), 7);
  }
}

// Esc at the prompt, also at the one after "Redo from start" (whose lines
// stood over the frame), goes back to the menu with the frame shown whole.
TEST(FrameMenu, EscAtTheFrameNumberPromptStaysOnTheFrameShown) {
  for (const bool redone : {false, true}) {
    SCOPED_TRACE(redone ? "after Redo from start" : "at the first prompt");
    TestProgram t;
    FillStore(t.p.store, 5);
    Change(t.p.store).Comment(3) = "climb";
    t.Type("nnf");
    if (redone) t.TypeLine("1,2");
    t.Type("4");
    t.Key(Esc);
    t.Key(Esc);
    std::vector<Screen> waits;
    t.console.onWait = [&](const Screen& screen) { waits.push_back(screen); };
    FrameMenu(t.p);
    const Screen& menu = waits.back();  // the menu's wait after the prompt
    EXPECT_EQ(StripBlanks(menu.RowText(4)), "");
    EXPECT_EQ(StripBlanks(menu.RowText(5)), "Frame # 3  ( 1  sec)");
    EXPECT_EQ(menu.RowText(6, 1, 14), " Comment:climb");
    EXPECT_EQ(t.p.view.CurrentFrame, 3);
    EXPECT_EQ(t.p.shell.LastMenuKey, " 27");
    EXPECT_EQ(t.speaker.alerts, 0);
  }
}

// Frames 1 to 8, with the only comment on frame 3.
TEST(FrameMenu, TheCommentSearchStartsAfterTheFrameShownAndNeverWraps) {
  struct Case {
    std::string keys;
    int shown;
  };
  const Case cases[] = {
      {"c", 3},            // from frame 1
      {"nnc", 8},          // from frame 3 it does not stop at frame 3
      {"nnnnc", 8},        // from frame 5 it ends on the last frame
      {"nnnnnnnc", 8},     // from the last frame it shows the last frame again
      {"cc", 8},           // the second search goes on past frame 3
  };
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 8);
    Change(t.p.store).Comment(3) = "climb";
    Change(t.p.store).Keys(5) = KeyBytes({70});  // keys play no part
    EXPECT_EQ(AfterKeys(t, c.keys), c.shown) << c.keys;
  }
}

TEST(FrameMenu, TheKeySearchLooksForTheHostKeysAnywhereInTheSeries) {
  struct Case {
    std::string keys;
    int shown;
  };
  const Case cases[] = {{"k", 4}, {"kk", 7}, {"kkk", 8}, {"nnnnnnnk", 8}};
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 8);
    Change(t.p.store).Comment(2) = "F";                        // a letter F in a comment is no match
    Change(t.p.store).Keys(3) = KeyBytes({1, 7, 30, 32, 71});  // near the search codes
    Change(t.p.store).Keys(4) = KeyBytes({10, 4, 99});
    Change(t.p.store).Keys(6) = KeyBytes({70 + 128, 132});  // a high code is no match either
    Change(t.p.store).Keys(7) = KeyBytes({200, 200, 31});
    EXPECT_EQ(AfterKeys(t, c.keys), c.shown) << c.keys;
  }
}

TEST(FrameMenu, CtrlKClearsEveryKeySeriesWithoutRedrawing) {
  TestProgram t;
  StartStore(t.p.store);
  for (int i = 1; i <= 6; ++i)
    TakeFrame(t.p.store, i == 4 ? "kept" : "", i == 1 ? KeyBytes({70, 80}) : i == 4 ? KeyBytes({4}) : "");
  t.p.store.FinishLoad();
  EXPECT_EQ(AfterKeys(t, CtrlK), 1);
  EXPECT_EQ(t.Text(7, 1, 16), " Keys: 70 ,  80 ");  // the frame on screen is not drawn again
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(t.p.store.FrameKeys(i), "") << i;
  EXPECT_EQ(t.p.store.FrameComment(4), "kept");
  EXPECT_EQ(t.p.store.KeyTotal(), 3);
  EXPECT_FALSE(t.p.store.UntranslatedChanges());
}

TEST(FrameMenu, CtrlKThenKEndsOnTheLastFrame) {
  TestProgram t;
  FillStore(t.p.store, 6);
  Change(t.p.store).Keys(2) = KeyBytes({70});
  EXPECT_EQ(AfterKeys(t, CtrlK + "k"), 6);
}

TEST(FrameMenu, CtrlPPrintsTwoLinesPerAnnotatedFrame) {
  TestProgram t;
  FillStore(t.p.store, 14);
  Change(t.p.store).Comment(3) = "only a comment";
  Change(t.p.store).Keys(5) = KeyBytes({255, 0});
  Change(t.p.store).Comment(12) = "climb out";
  Change(t.p.store).Keys(12) = KeyBytes({70, 80});
  AfterKeys(t, CtrlP);
  const std::vector<std::string> expected = {
      "FN: 3  only a comment", "       ",
      "FN: 5  ",               "        255 ,  0 ",
      "FN: 12  climb out",     "        70 ,  80 ",
  };
  EXPECT_EQ(t.printer.lines, expected);
}

TEST(FrameMenu, ALongListingLineIsSentWhole) {
  TestProgram t;
  FillStore(t.p.store, 1);
  Change(t.p.store).Comment(1) = std::string(100, 'x');
  Change(t.p.store).Keys(1) = std::string(30, '\x45');
  AfterKeys(t, CtrlP);
  ASSERT_EQ(t.printer.lines.size(), 2u);
  EXPECT_EQ(t.printer.lines[0], "FN: 1  " + std::string(100, 'x'));
  EXPECT_EQ(t.printer.lines[1].size(), 7u + 30 * 4 + 29 * 2);
}

TEST(FrameMenu, CtrlPWithNothingToListPrintsNothingAndAFailingPrinterEndsTheRun) {
  TestProgram t;
  FillStore(t.p.store, 4);
  AfterKeys(t, CtrlP);
  EXPECT_TRUE(t.printer.lines.empty());

  TestProgram failing;
  FillStore(failing.p.store, 4);
  Change(failing.p.store).Comment(2) = "x";
  failing.printer.failWith = ErrorNumber::OutOfPaper;
  failing.Type(CtrlP);
  EXPECT_EQ(ErrorCodeOf([&] { FrameMenu(failing.p); }), 27);
  // The report names the procedure entered last: the menu bar.
  EXPECT_EQ(failing.p.shell.ModuleName, "NoCRMenu$ module");
  EXPECT_EQ(failing.p.shell.LastMenuKey, " 16");
}

TEST(FrameMenu, EOpensTheEditorOnTheFrameShown) {
  TestProgram t;
  FillStore(t.p.store, 4);
  t.Type("nec");
  t.TypeLine("roll(left)");
  EXPECT_EQ(AfterKeys(t, ""), 2);
  EXPECT_EQ(t.p.store.FrameComment(2), "roll(left)");
  EXPECT_TRUE(t.p.store.UntranslatedChanges());
  EXPECT_EQ(t.Text(6, 1, 19), " Comment:roll(left)");
}

TEST(FrameMenu, WithoutFramesEveryKeyStaysOnFrame1) {
  TestProgram t;
  FillStore(t.p.store, 0, "EMPTY.DEM");
  t.Type("nckpf");
  t.TypeLine("1");
  EXPECT_EQ(AfterKeys(t, CtrlK + CtrlP), 1);
  EXPECT_TRUE(t.printer.lines.empty());
}

TEST(FrameMenu, ArrowsPagingHomeAndEndMoveAndStopAtTheEnds) {
  const std::string Right = ExtendedKey(77), Left = ExtendedKey(75), Down = ExtendedKey(80), Up = ExtendedKey(72);
  const std::string PgDn = ExtendedKey(81), PgUp = ExtendedKey(73), Home = ExtendedKey(71), End = ExtendedKey(79);
  struct Case {
    std::vector<std::string> keys;
    int shown;  // in a demo of 25 frames
  };
  const Case cases[] = {
      {{Right, Down}, 3},          {{Right, Left}, 1},    {{Up}, 1},
      {{Down, Down, Up}, 2},       {{PgDn}, 11},          {{PgDn, PgDn, PgDn}, 25},
      {{End, Right, Down}, 25},    {{End, PgUp}, 15},     {{PgDn, PgUp, PgUp}, 1},
      {{End, Home}, 1},            {{End, Left}, 24},     {{Right, PgDn, Home, PgDn}, 11},
  };
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 25);
    for (const std::string& key : c.keys) t.Key(key);
    EXPECT_EQ(AfterKeys(t, ""), c.shown) << c.keys.size() << " keys, shown " << c.shown;
    EXPECT_EQ(t.speaker.alerts, 0) << "no key was refused";
  }
  // Without frames every move stays on frame 1.
  TestProgram empty;
  FillStore(empty.p.store, 0, "EMPTY.DEM");
  for (const std::string& key : {PgDn, End, Up, PgUp, Home}) empty.Key(key);
  EXPECT_EQ(AfterKeys(empty, ""), 1);
}

TEST(FrameMenu, OtherExtendedKeysAndTheLettersOfScanCodesAreRefused) {
  TestProgram t;
  FillStore(t.p.store, 5);
  t.Key(ExtendedKey(82));  // Insert: refused
  t.Key(ExtendedKey(77));  // Right
  t.Type("m");             // M is refused although it is Right's scan code
  EXPECT_THROW(FrameMenu(t.p), ScriptRanDry);
  EXPECT_EQ(t.p.view.CurrentFrame, 2);
  EXPECT_EQ(t.speaker.alerts, 2);
  EXPECT_EQ(t.p.shell.LastMenuKey, " 0");
}

TEST(FrameMenu, TheHelpBoxNamesTheListTheSearchAndTheMap) {
  TestProgram t;
  FillStore(t.p.store, 3);
  t.Key(F1Key);
  std::string box;
  t.console.onWait = [&](const Screen& s) {
    for (int row = 4; row <= 25; ++row) box += s.RowText(row) + "\n";
  };
  EXPECT_THROW(FrameMenu(t.p), ScriptRanDry);
  for (const std::string line : {"L                the frame list: every frame, one a row",
                                 "/                search the comments (Enter alone: the last text)",
                                 "G                the map of the path from above, and its play"})
    EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
}

}  // namespace
}  // namespace korvane::test
