// The menu bar, message box, yes/no question, typed values and listing.
#include "editor/shell/dialogs.h"
#include "support/screen_compare.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "base/text_helpers.h"

namespace korvane::test {
namespace {

// The valid keys are given in lower case and the answer comes back in upper case; x is not among
// them and is refused before s is taken.
TEST(NoCRMenu, DrawsTheBarAndReturnsTheUpperCasedKey) {
  TestProgram t;
  t.Type("xs");
  EXPECT_EQ(NoCRMenu(t.p, "Load Menu", "(S)elect demo, (L)ist demo's, (U)tilities, or (Q)uit", "notice", "sluq"), "S");
  EXPECT_EQ(t.Text(1, 5, 9), "Load Menu");
  EXPECT_EQ(t.Text(1, 53, 27), "KORVANE v 1.0 from Palmreed");
  EXPECT_EQ(t.Text(3, 5, 15), "Enter choice: S");
  EXPECT_EQ(t.p.screen.At(1, 1).bg, 4);
  // The prompt is centred: it has 52 characters, and 39 less half of that is column 13, where its
  // own background begins.
  EXPECT_EQ(t.p.screen.At(2, 39 - 26).bg, 1);
  // The notice is set against the right, with a blank before it, and ends in column 78.
  EXPECT_EQ(t.Text(3, 72, 7), " notice");
  EXPECT_EQ(t.p.shell.LastMenuTitle, "Load Menu");
  // The key is kept as its character code in decimal after a blank; S is 83.
  EXPECT_EQ(t.p.shell.LastMenuKey, " 83");
  // x was refused with two tones, then the answer tone.
  ASSERT_EQ(t.speaker.tones.size(), 3u);
  EXPECT_EQ(t.speaker.tones[0], std::make_pair(200.0, 1.0));
  EXPECT_EQ(t.speaker.tones[1], std::make_pair(100.0, 1.0));
  EXPECT_EQ(t.speaker.tones[2], std::make_pair(100.0, 0.2));
  // The two tones of a refusal count as one alert.
  EXPECT_EQ(t.speaker.alerts, 1);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
}

TEST(NoCRMenu, MainMenuPromptStartsInColumn12AndEscIsAnAnswer) {
  TestProgram t;
  t.Key(ExtendedKey(72));  // an arrow is refused
  t.Key(Esc);
  EXPECT_EQ(NoCRMenu(t.p, "Main Menu", "(V)iew, (I)mport, (T)ranslate, (M)ark, (S)ave or (Q)uit", "x", "m\x1b"), Esc);
  // This prompt has 55 characters; half of that, rounded down, is 27, and 39 - 27 gives column 12.
  // Column 11 still has the colour of the bar.
  EXPECT_EQ(t.Text(2, 12, 3), " (V");
  EXPECT_EQ(t.p.screen.At(2, 11).bg, 4);
  EXPECT_EQ(t.speaker.alerts, 1);
}

TEST(NoCRMenu, ExtendedKeysOfTheListAreAnswersWrittenAsArrows) {
  struct Case {
    int scanCode;
    std::uint8_t glyph;
  };
  for (const Case c : {Case{77, 26}, Case{75, 27}, Case{72, 24}, Case{80, 25}, Case{81, 31}, Case{79, 16}}) {
    TestProgram t;
    // In upper case, M is 77 and H is 72, the same numbers as two of the scan codes in the list. A
    // menu that looked only at the number would take them as answers.
    t.Type("mh");             // the scan codes' letters are not the keys
    t.Key(ExtendedKey(59));   // F1: no help in this menu
    t.Key(ExtendedKey(c.scanCode));
    const std::string valid = "n" + ExtendedKey(77) + ExtendedKey(75) + ExtendedKey(72) + ExtendedKey(80) +
                              ExtendedKey(81) + ExtendedKey(79);
    EXPECT_EQ(NoCRMenu(t.p, "Frames", "(N)ext", "", valid), ExtendedKey(c.scanCode));
    // The answer stands in column 19, after "Enter choice: ", which starts in column 5. An
    // extended key has no letter to show, so one glyph stands for it and the next cell stays
    // blank.
    EXPECT_EQ(t.p.screen.At(3, 19).ch, c.glyph) << c.scanCode;
    EXPECT_EQ(t.p.screen.At(3, 20).ch, ' ');
    // Refused were m, h and F1, the last because no help was passed to this menu.
    EXPECT_EQ(t.speaker.alerts, 3);
  }
}

TEST(HelpBox, F1OrQuestionMarkListsTheKeysAndAnyKeyPutsTheScreenBackCellForCell) {
  const KeyHelp help[] = {{"S", "select a demo"}, {"Ctrl-K", "clear the keys of every frame"}, {"F1, ?", "this help"}};
  TestProgram t;
  // A work area of many colours and characters under the menu.
  for (int row = 4; row <= 25; ++row) {
    // Colours and characters differ from row to row, so a row put back in the wrong place or with
    // the wrong colours shows up in the comparison.
    t.p.screen.Colour(row % 16, row % 8, 3);
    PrintAt(t.p.screen, row, 1, std::string(80, static_cast<char>(150 + row)));
  }
  // One copy of the screen for each wait for a key: 0 is the menu, 1 the box opened by F1, 2 the
  // menu after x, 3 the box opened by "?", 4 the menu after Esc. The s then answers that last
  // wait.
  std::vector<Screen> waits;
  t.console.onWait = [&](const Screen& screen) { waits.push_back(screen); };
  t.Key(ExtendedKey(59));
  t.Type("x?");
  t.Key(Esc);  // closes the box: not the menu's answer
  t.Type("s");
  EXPECT_EQ(NoCRMenu(t.p, "Load Menu", "(S)elect", "F1 or ? lists the keys", "s\x1b", help), "S");
  ASSERT_EQ(waits.size(), 5u);
  // Three lines, a blank row above and below them: rows 11 to 17, centred under the bar.
  const Screen& box = waits[1];
  // RowText takes the first and the last column, here 28 cells from 5 to 32, while the fixture's
  // Text takes a first column and a width.
  EXPECT_EQ(box.RowText(11, 5, 32), "\xC9\xCD Keys of the Load Menu \xCD\xCD\xCD");
  // Key names are filled up to 17 columns, so the descriptions line up from column 25.
  EXPECT_EQ(box.RowText(13, 8, 37), "S                select a demo");
  EXPECT_EQ(box.RowText(14, 8, 53), "Ctrl-K           clear the keys of every frame");
  EXPECT_EQ(box.RowText(17, 5, 5), "\xC8");
  EXPECT_NE(box.RowText(17).find(" Any key to go back "), std::string::npos);
  // The rows right above and below the box must be untouched.
  EXPECT_EQ(box.RowText(10), waits[0].RowText(10));
  EXPECT_EQ(box.RowText(18), waits[0].RowText(18));
  EXPECT_EQ(box.At(13, 25).bg, 3);
  EXPECT_EQ(box.At(11, 5).fg, 15);
  EXPECT_EQ(box.RowText(1, 5, 13), "Load Menu");  // the menu bar stays
  EXPECT_EQ(box.RowText(2), waits[0].RowText(2));
  EXPECT_EQ(ScreenDifference(waits[2], waits[0]), "");
  EXPECT_EQ(waits[3].RowText(11, 20, 28), "Load Menu");  // "?" opens it too
  EXPECT_EQ(ScreenDifference(waits[4], waits[0]), "");
  EXPECT_EQ(t.speaker.alerts, 0);  // the closing keys are not refused
}

// The questions and messages that wait open their keys too: Y and N, the
// spacebar, or the lines the caller names; the key wait then goes on.
TEST(HelpBox, QuestionsAndWaitingMessagesListTheirKeys) {
  // Lines given by the caller take the place of the built-in ones for Y and N.
  const KeyHelp own[] = {{"S", "splice the whole demo"}, {"F1, ?", "this help"}};
  struct Case {
    const char* what;
    std::function<std::string(TestProgram&)> ask;
    std::string answer;
    std::string title, line;
  };
  const Case cases[] = {
      {"yes or no", [](TestProgram& t) { return YesOrNo(t.p, 6, "Proceed? (Y/N)", "yn"); }, "n",
       "Keys of this question", "N                no"},
      {"its own keys", [&](TestProgram& t) { return YesOrNo(t.p, 6, "(S)plice?", "sm", own); }, "s",
       "Keys of this question", "S                splice the whole demo"},
      {"the quit warning", [](TestProgram& t) {
         return Warning(t.p, WaitFlag::Wait, "WARNING!", "You are about to quit without saving!",
                        "Proceed anyway? (Y/N):", "yn");
       }, "y", "Keys of this message", "Y                yes"},
      {"a spacebar warning", [](TestProgram& t) {
         SpacebarWarning(t.p, "Must be demo");
         return std::string(" ");
       }, " ", "Keys of this message", "Space            go on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    std::vector<Screen> waits;
    t.console.onWait = [&](const Screen& screen) { waits.push_back(screen); };
    t.Key(ExtendedKey(59));
    // After F1 has opened the box, x closes it, "?" opens it again, the second x closes it and the
    // answer follows: five keys, five waits.
    t.Type("x?x" + c.answer);
    EXPECT_EQ(c.ask(t), UpperCase(c.answer));
    ASSERT_EQ(waits.size(), 5u);
    const Screen& box = waits[1];
    bool titled = false, listed = false;
    // The height of the box depends on the number of its lines, so the title and the line are
    // looked for in the whole work area and not in fixed rows.
    for (int row = 4; row <= 25; ++row) {
      titled = titled || box.RowText(row).find(" " + c.title + " ") != std::string::npos;
      // A line starts in column 8 and so ends in column 7 plus its length; "N                no"
      // has 19 characters and ends in column 26.
      listed = listed || box.RowText(row, 8, 7 + static_cast<int>(c.line.size())) == c.line;
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(listed);
    EXPECT_EQ(ScreenDifference(waits[2], waits[0]), "");
    EXPECT_NE(ScreenDifference(waits[3], waits[0]), "");  // "?" opens it too
    EXPECT_EQ(t.speaker.alerts, 0);  // the x closed the box: not refused
  }
}

// A paste or an unknown sequence is refused with its tone, also where any
// key answers (the history's menu, a message with no keys named, the help
// box); the wait goes on to the key that follows.
TEST(KeyWait, APasteAndAnUnknownSequenceAreRefusedKeysWhereverTheWaitIs) {
  const KeyHelp help[] = {{"S", "select"}, {"F1, ?", "this help"}};
  struct Case {
    const char* what;
    std::function<std::string(TestProgram&)> ask;
    // In the help box case "?" opens the box first, and of the "ss" after the two refused keys the
    // first closes it and the second answers the menu.
    std::string before, after;  // typed before the two and after them, the answer last
  };
  const Case cases[] = {
      {"yes or no", [](TestProgram& t) { return YesOrNo(t.p, 6, "Proceed? (Y/N)", "yn"); }, "", "y"},
      {"a menu of any key", [](TestProgram& t) { return NoCRMenu(t.p, "History", "(W)rite", "", ""); }, "", "x"},
      {"a message of any key",
       [](TestProgram& t) { return Warning(t.p, WaitFlag::Wait, "WARNING!", "m", "", ""); }, "", "x"},
      {"the help box", [&](TestProgram& t) { return NoCRMenu(t.p, "Load Menu", "(S)elect", "", "s", help); }, "?",
       "ss"},  // the first s closes the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.Type(c.before);
    // The pasted text holds s and y, which are answers in some of these cases. Taking its letters
    // as typed keys would end the wait too early.
    t.Key(PasteKey("sy"));
    t.Key(ExtendedKey(UnknownKeyScanCode));
    t.Type(c.after);
    // The answer is the last character of after; those in front of it only lead up to it.
    EXPECT_EQ(c.ask(t), UpperCase(c.after.substr(c.after.size() - 1)));
    EXPECT_EQ(t.speaker.alerts, 2);
    // Nothing may be left in the queue, or the wait ended before it reached the intended answer.
    EXPECT_TRUE(t.console.keys.empty());
  }
}

// With 78 characters the centred prompt would start at 39 - 39, column 0, which is off the screen.
// An over-long notice fails with the same code.
TEST(NoCRMenu, OverLongTextsFailWith5) {
  TestProgram t;
  EXPECT_EQ(ErrorCodeOf([&] { NoCRMenu(t.p, "T", std::string(78, 'a'), "", "s"); }), 5);
  EXPECT_EQ(ErrorCodeOf([&] { NoCRMenu(t.p, "T", "p", std::string(78, 'a'), "s"); }), 5);
}

TEST(Warning, QuitMessageStartsAtRow20Column19AndClearsTheWorkArea) {
  TestProgram t;
  t.p.screen.Locate(1, 1);
  t.p.screen.Print("menu");
  t.Type("y");
  std::string message = "You are about to quit without saving!";
  EXPECT_EQ(Warning(t.p, WaitFlag::Wait, "WARNING!", message, "Proceed anyway? (Y/N):", "yn"), "Y");
  // The answer blanks rows 4 to 25, box included, while the text in row 1 stays.
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.Text(1, 1, 4), "menu");
  EXPECT_EQ(t.speaker.tones.front(), std::make_pair(2000.0, 0.5));
}

// With NoWait no key is read: the result is empty, no tone sounds and the box is left standing.
// The corners checked put it in rows 18 to 22 and columns 8 to 68.
TEST(Warning, WithoutWaitTheBoxStays) {
  TestProgram t;
  EXPECT_EQ(Warning(t.p, WaitFlag::NoWait, "Memory Status...", " 12", "", ""), "");
  EXPECT_TRUE(t.speaker.tones.empty());
  EXPECT_EQ(t.p.screen.At(18, 8).ch, 201);
  EXPECT_EQ(t.p.screen.At(22, 68).ch, 188);
  EXPECT_EQ(t.Text(18, 10, 18), " Memory Status... ");
  // The message is " 12" with a blank added on each side, five cells from column 36, so its middle
  // is column 38, the middle of the box.
  EXPECT_EQ(t.Text(20, 36, 5), "  12 ");
  EXPECT_EQ(t.p.screen.At(20, 36).bg, 4);
  EXPECT_EQ(t.p.screen.At(19, 9).bg, 3);
  EXPECT_EQ(t.p.screen.At(19, 9).fg, 1);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  // The message and the prompt are each held to a length of their own, and both fail with 5.
  EXPECT_EQ(ErrorCodeOf([&] { Warning(t.p, WaitFlag::NoWait, "T", std::string(74, 'm'), "", ""); }), 5);
  EXPECT_EQ(ErrorCodeOf([&] { Warning(t.p, WaitFlag::NoWait, "T", "m", std::string(64, 'p'), ""); }), 5);
}

TEST(YesOrNo, ClearsThreeRowsAndShowsTheAnswerInColumn71) {
  TestProgram t;
  t.Type("n");
  EXPECT_EQ(YesOrNo(t.p, 6, "Proceed? (Y/N)", "yn"), "N");
  // The row passed in is the first of the three cleared, and the prompt goes on the middle one.
  // Its 14 characters fill columns 56 to 69, then comes a blank, then the answer in column 71.
  EXPECT_EQ(t.Text(7, 56, 16), "Proceed? (Y/N) N");
  EXPECT_EQ(t.p.screen.At(6, 1).bg, 0);
  EXPECT_EQ(t.p.screen.At(8, 80).bg, 0);
  EXPECT_EQ(t.p.screen.At(7, 71).fg, 15);
}

TEST(TypedValue, ParsesLikeTheDosPrompt) {
  struct Case {
    const char* line;
    bool accepted;
    const char* value;
  };
  // Blanks and tabs around a value are dropped. A comma is accepted only inside quotes, text after
  // the closing quote refuses the line, and an empty line is a valid empty value.
  const Case cases[] = {
      {"   trip.dem   ", true, "trip.dem"}, {"a,b", false, ""},         {"\"a,b\"", true, "a,b"},
      {"", true, ""},                       {"\t x y ", true, "x y"}, {"\"a\" b", false, ""},
  };
  for (const Case& c : cases) {
    std::string value;
    EXPECT_EQ(ParseTypedValue(c.line, value), c.accepted) << c.line;
    // For a refused line only the refusal is checked, not what is left in value.
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST(TypedValue, RefusedLineAsksAgainAndTheEditorKeysWork) {
  TestProgram t;
  // The comma refuses this line, so row 6 shows the message and the prompt comes again in row 7.
  t.TypeLine("a,b");
  // Two steps left from the end of "tip" put the r after the t, giving "trip". At the end an x is
  // typed and rubbed out, then Home and Delete take the t, and the final T makes "Trip".
  t.Type("tip");
  t.Key(ExtendedKey(75));  // Left
  t.Key(ExtendedKey(75));
  t.Type("r");
  t.Key(ExtendedKey(79));  // End
  t.Type("x");
  t.Key("\b");
  t.Key(ExtendedKey(71));  // Home
  t.Key(ExtendedKey(83));  // Delete
  t.TypeLine("T");
  t.p.screen.Locate(5, 1);
  EXPECT_EQ(TypedValue(t.p, "Name: "), "Trip");
  EXPECT_EQ(t.Text(6, 1, 15), "Redo from start");
  EXPECT_EQ(t.Text(7, 1, 10), "Name: Trip");
  EXPECT_EQ(t.p.screen.CursorRow(), 8);
}

TEST(FileListing, ListsCellsAndFreeBytesOrFailsWith53) {
  TestProgram t;
  EXPECT_EQ(ErrorCodeOf([&] { FileListing(t.p, "*.dem"); }), 53);
  // Case does not matter to the pattern, so "*.DEM" finds b.dem too, and each name is shown in its
  // own case. A cell is 18 columns wide, which puts four in a row of 80 and E.DEM on the next.
  for (const char* name : {"A.DEM", "b.dem", "C.DEM", "D.DEM", "E.DEM", "F.TXT"}) t.WriteFile(name, "x");
  t.p.screen.SetScrollRegion();
  FileListing(t.p, "*.DEM");
  EXPECT_EQ(t.Text(5, 1, 36), "A       .DEM      b       .dem      ");
  EXPECT_EQ(t.Text(6, 1, 18), "E       .DEM      ");
  EXPECT_NE(t.Row(7).find(" Bytes free"), std::string::npos);
}

// Hidden files, among them the temporary of a save being written, are
// never listed, whatever the pattern: a directory of only hidden demos has
// none to list.
TEST(FileListing, HiddenFilesAreNeverListed) {
  TestProgram t;
  for (const char* name : {".HIDDEN.DEM", ".dem", ".TRIP.DEM.4242-17.tmp"}) t.WriteFile(name, "x");
  std::filesystem::create_directory(t.dir.path() / ".old.dem");
  // A directory holding only hidden names gives the same 53 as an empty one, even for "*".
  for (const char* pattern : {"*.dem", "*"})
    EXPECT_EQ(ErrorCodeOf([&] { FileListing(t.p, pattern); }), 53) << pattern;
  t.WriteFile("TRIP.DEM", "x");
  t.p.screen.SetScrollRegion();
  FileListing(t.p, "*");
  // The whole row is compared, so a hidden name in a second cell would fail the test.
  EXPECT_EQ(t.Row(5), "TRIP    .DEM" + std::string(68, ' '));
  EXPECT_NE(t.Row(6).find(" Bytes free"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
