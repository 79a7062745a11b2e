// Keys of the built editor on a real terminal: the help box of every menu,
// taken away cell for cell; the frame menu's arrows and paging keys; the
// keys of other terminals than TERM names, pastes and mouse reports; the
// command check's report box; Esc in the frame editor's comment and key
// lines; the set's glyphs of control codes typed in a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "e2e_script.h"

namespace korvane::test {
namespace {

using Keys = SampleDirectory;

// A menu that waits for its answer: its title on row 1, "Enter choice: _"
// on row 3 and the cursor after the "_".
TerminalPicture WaitForMenu(TerminalSession& session, const std::string& title) {
  return session.WaitFor(
      [&](const TerminalPicture& screen) {
        return screen.Text(1, 5, static_cast<int>(title.size())) == title &&
               screen.Text(3, 5, 15) == "Enter choice: _" && session.Format("#{cursor_y} #{cursor_x}") == "2 19";
      },
      "the " + title + " waiting for a key");
}

// The help key opens the menu's box of keys with the line given, under the
// unchanged menu bar; any key takes it away, leaving the screen as it was,
// cell for cell.
void ExpectHelpBox(TerminalSession& session, const std::string& title, const std::string& helpKey,
                   const std::string& line) {
  SCOPED_TRACE(title + ", " + helpKey);
  const TerminalPicture before = WaitForMenu(session, title);
  session.Press({helpKey});
  const TerminalPicture box = session.WaitForText("Keys of the " + title);
  EXPECT_TRUE(box.Contains(line)) << box.Dump();
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(box.Row(row), before.Row(row));
  EXPECT_FALSE(session.BellRang());
  session.Press({"Space"});
  session.WaitFor([&](const TerminalPicture& screen) { return screen == before; },
                  "the " + title + " as it was before the help box");
  WaitForMenu(session, title);
}

TEST_F(Keys, F1OrQuestionMarkInEveryMenuListsItsKeysAndAnyKeyPutsTheScreenBack) {
  TerminalSession session(Options());
  ExpectHelpBox(session, "Load Menu", "F1", "list the demo files (*.dem) of this directory");
  ExpectHelpBox(session, "Load Menu", "?", "utilities: splice two files into a new demo");

  session.Press({"u"});
  ExpectHelpBox(session, "Splicing Menu", "F1", "first file: a demo, or a mode file (.MOD)");
  session.Press({"1"});
  session.TypeLine("climb.dem");
  session.Press({"2"});
  session.TypeLine("landing");
  session.WaitForText("CLIMB.DEM + LANDING.DEM");
  ExpectHelpBox(session, "Splicing Menu", "F1", "select the output demo and splice");
  session.Press({"Escape"});

  WaitForMenu(session, "Load Menu");
  session.Press({"s"});
  session.TypeLine("climb");
  ExpectHelpBox(session, "Main Menu", "F1", "import the shared comment list universe.brd");
  session.Press({"v"});
  ExpectHelpBox(session, "Frame View/Edit Menu", "F1", "clear the keys of EVERY frame (asks nothing)");
  session.Press({"Escape"});
  WaitForMenu(session, "Main Menu");
  session.Press({"s"});
  ExpectHelpBox(session, "SAVE Menu", "?", "back to the main menu; nothing is written");
  session.Press({"Escape"});
  WaitForMenu(session, "Main Menu");
  session.Press({"q"});
  session.WaitForText("You are about to quit without saving!");
  session.Press({"y"});
  ExpectEnded(session, 0, SuccessfulExitLine);
}

// Terminals of other kinds than the one TERM names send their own forms of
// the keys, as a tmux pane or an ssh link with a mismatched TERM does.
TEST_F(Keys, EveryTerminalsFormsOfTheKeysWorkWhateverTermSays) {
  for (const std::string term : {"xterm-256color", "vt100", "linux", "screen", "rxvt"}) {
    SCOPED_TRACE(term);
    if (RunProcess({"infocmp", term}).status != 0) continue;  // a description this system lacks
    SessionOptions options = Options();
    options.term = term;
    TerminalSession session(options);
    std::optional<TerminalPicture> before;
    const ScriptCalls calls{{"picture", [&] { before = session.Capture(); }},
                            {"unchanged",
                             [&] {
                               // The reports are read once the menu answers the next key.
                               session.Press({"F1"});
                               session.WaitForText("Keys of the Main Menu");
                               session.Press({"Space"});
                               session.WaitFor([&](const TerminalPicture& screen) { return screen == *before; },
                                               "the main menu as it was");
                             }},
                            {"no-bell", [&] { EXPECT_FALSE(session.BellRang()); }},
                            {"bell", [&] { EXPECT_TRUE(session.BellRang()); }}};
    ASSERT_TRUE(Replay(session, "foreign_keys.keys", calls));
    // Some of these terminals have no alternate screen to leave.
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(session.Capture().Contains(SuccessfulExitLine));
    EXPECT_FALSE(session.KeypadMode());
  }
}

// The locale gives the character set only: a locale whose numbers take a
// comma changes nothing typed.
TEST_F(Keys, NumbersTakeAFullStopInALocaleOfCommas) {
  const std::string make = "localedef -i de_DE -f UTF-8 '" + File("de_DE.UTF-8").string() + "' 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
  SessionOptions options = Options();
  options.locale = "de_DE.UTF-8";
  options.environment = {"LOCPATH=" + dir.path().string()};
  TerminalSession session(options);
  ASSERT_TRUE(Replay(session, "decimal_comma.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
}

// Sessions whose scripts tell what they show, each in a directory of its
// own and ending the run with status 0.
class KeyScripts : public SampleDirectory, public testing::WithParamInterface<std::string> {};

TEST_P(KeyScripts, RunAsWrittenAndEndWithStatus0) {
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, GetParam() + ".keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyScripts,
                         testing::Values("frame_arrows",     // the frame menu's arrows, paging, Home, End
                                         "check_near_miss",  // C shows the near miss, Esc goes back
                                         "escape_lines",     // Esc in the comment and key lines
                                         "typed_glyphs"),    // glyphs of control codes typed in a line
                         [](const testing::TestParamInfo<std::string>& script) { return script.param; });

}  // namespace
}  // namespace korvane::test
