// The built editor on a real terminal emulator: the load menu's characters
// and colours, keys, resizing, the bell, the restored terminal on every way
// out, and the command line.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "e2e_support.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// Options() has the pane's shell print this first, so it sits on row 1 and whatever the editor
// prints after restoring the screen starts on row 2.
const std::string ShellLine = "shell output before the editor";
// 52 characters; the menu test adds a blank at each end and expects 54 cells, columns 13 to 66.
const std::string LoadPrompt = "(S)elect demo, (L)ist demo's, (U)tilities, or (Q)uit";

// Fifteen cells from column 5, so the "_" is at column 19. Text() goes through At(), which throws
// on a picture with fewer than 3 rows or 19 columns.
bool LoadMenuWaits(const TerminalPicture& screen) { return screen.Text(3, 5, 15) == "Enter choice: _"; }

// The message box is drawn when its last cell, the bottom-right corner, is.
auto BoxCornerDrawn(const std::string& corner) {
  // The corner is captured by value because the lambda outlives the parameter. Callers pass the
  // glyph their locale gives: "╝" in UTF-8, "┘" in the C locale.
  return [corner](const TerminalPicture& screen) { return screen.At(22, 68).glyph == corner; };
}

// A working directory with a key list, so that start-up reaches the load menu.
class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once and the test body does not run, so no session is tried
    // without tmux.
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    // Binary mode keeps the CR LF as written. The temporary stream closes at the end of the
    // statement, so the file is complete before a session starts.
    std::ofstream(dir.path() / "KORVANE.KEY", std::ios::binary) << "end,-1\r\n";
  }
  SessionOptions Options() const {
    SessionOptions options;
    options.directory = dir.path();
    options.before = ShellLine;
    return options;
  }
  // A member of the fixture, so it outlives the sessions, which are locals of the test bodies and
  // have their working directory here.
  TempDir dir;
};

std::string Where(int row, int column) { return "row " + std::to_string(row) + ", column " + std::to_string(column); }

// fg and bg are text colours, not terminal ones: SGR 41 is terminal colour 1, which counts as text
// colour 4. Foreground 15 matches both terminal colour 15 and bold 7 (7 + 8). A default colour
// gives -1 and matches no colour of the 16.
void ExpectColours(const TerminalPicture& screen, int row, int column, int fg, int bg) {
  EXPECT_EQ(screen.At(row, column).TextForeground(), fg) << Where(row, column);
  EXPECT_EQ(screen.At(row, column).TextBackground(), bg) << Where(row, column);
}

// A blank may be sent as an erase, which sets only the background.
void ExpectBackground(const TerminalPicture& screen, int row, int column, int bg) {
  EXPECT_EQ(screen.At(row, column).TextBackground(), bg) << Where(row, column);
}

// The terminal as the shell had it: the line printed before the editor is
// back, the alternate screen and the keypad mode are off.
void ExpectRestored(TerminalSession& session, const TerminalPicture& screen) {
  // Call this only after WaitForExit, when tmux has read all the output. It works on an ended
  // editor because remain-on-exit keeps the pane and its modes.
  EXPECT_EQ(screen.Row(1).substr(0, ShellLine.size()), ShellLine) << screen.Dump();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_FALSE(session.KeypadMode());
}

TEST_F(EndToEnd, LoadMenuCharactersAndColoursThenQuitWithStatus0) {
  // A 256-colour terminal shows bright white as a colour of its own; xterm
  // has 8 colours and shows it as bold white.
  for (const std::string term : {"", "xterm"}) {
    SCOPED_TRACE("TERM " + term);
    SessionOptions options = Options();
    // The empty string leaves the choice to BestTerminalType.
    options.term = term;
    TerminalSession session(options);
    TerminalPicture screen = session.WaitFor(LoadMenuWaits, "the load menu");
    EXPECT_EQ(screen.Text(1, 5, 9), "Load Menu");
    ExpectColours(screen, 1, 5, 15, 4);
    EXPECT_EQ(screen.Text(1, 53, 27), "KORVANE v 1.0 from Palmreed");
    ExpectColours(screen, 1, 79, 15, 4);
    EXPECT_EQ(screen.Text(2, 13, 54), " " + LoadPrompt + " ");  // from column 39 - 52 / 2
    ExpectBackground(screen, 2, 12, 4);
    ExpectBackground(screen, 2, 13, 1);
    ExpectColours(screen, 2, 14, 15, 1);
    ExpectBackground(screen, 2, 66, 1);
    ExpectColours(screen, 3, 19, 15, 4);
    // A capture holds no cursor, so the condition ignores the picture and asks tmux on each poll.
    // tmux counts from 0: "2 19" is row 3, column 20.
    session.WaitFor([&](const TerminalPicture&) { return session.Format("#{cursor_y} #{cursor_x}") == "2 19"; },
                    "the cursor at row 3, column 20, after the \"_\"");

    session.Press({"Q"});
    screen = session.WaitFor(BoxCornerDrawn("╝"), "the quit warning");
    // The box spans columns 8 to 68 and the text columns 19 to 57, which leaves ten cells inside
    // the frame on either side.
    EXPECT_EQ(screen.Text(20, 19, 39), " You are about to quit without saving! ");
    EXPECT_EQ(screen.At(18, 8).glyph, "╔");
    EXPECT_EQ(screen.At(19, 8).glyph, "║");
    ExpectColours(screen, 18, 8, 15, 1);
    ExpectBackground(screen, 19, 9, 3);

    session.Press({"Y"});
    EXPECT_EQ(session.WaitForExit(), 0);
    screen = session.Capture();
    EXPECT_EQ(screen.Row(2).substr(0, 30), "KORVANE v 1.0: successful exit");
    ExpectRestored(session, screen);
  }
}

TEST_F(EndToEnd, StopSignalsRestoreTheTerminalAndEndWith128PlusTheSignal) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    TerminalSession session(Options());
    // Signal() does nothing when it finds no editor process, so the editor must be up first.
    session.WaitFor(LoadMenuWaits, "the load menu");
    session.Signal(signal);
    // SIGTERM (15) gives 143. The pane's shell would report the same number for an editor killed
    // outright, so the message and the restored terminal below are what show that it handled the
    // signal itself.
    EXPECT_EQ(session.WaitForExit(), 128 + signal);
    const TerminalPicture screen = session.Capture();
    EXPECT_EQ(screen.Row(2).substr(0, 26), "korvane: stopped by signal");
    ExpectRestored(session, screen);
  }
}

TEST_F(EndToEnd, ControlKeysAreRefusedKeysAndRingTheBellUnlessSoundIsOff) {
  // Raw keys: Ctrl-Z, Ctrl-S and Ctrl-\ neither suspend, freeze nor quit
  // the editor; the menu refuses them. (Ctrl-C stops the run as SIGINT does.)
  struct Case {
    std::vector<std::string> environment;
    bool bell;
  };
  // EditorCommand unsets KORVANE_SOUND before it adds these settings, so the first case has sound
  // on whatever the user's environment says.
  for (const Case& c : {Case{{}, true}, Case{{"KORVANE_SOUND=off"}, false}}) {
    SCOPED_TRACE(c.bell ? "sound on" : "sound off");
    SessionOptions options = Options();
    options.environment = c.environment;
    TerminalSession session(options);
    session.WaitFor(LoadMenuWaits, "the load menu");
    // Q goes last in the same call: its warning can appear only if the three keys before it left
    // the editor running and its output flowing. By then they have been handled, so the bell flag
    // can be read.
    session.Press({"C-z", "C-s", "C-\\", "Q"});
    session.WaitForText("You are about to quit without saving!");
    EXPECT_EQ(session.BellRang(), c.bell);
    session.Press({"y"});
    EXPECT_EQ(session.WaitForExit(), 0);
  }
}

TEST_F(EndToEnd, TypedNameTakesArrowsHomeEndBackspaceAndUtf8AndEscGoesBackToTheLoadMenu) {
  TerminalSession session(Options());
  session.WaitFor(LoadMenuWaits, "the load menu");
  session.Press({"s"});
  const std::string prompt = " Please enter name of demo to load: ";
  session.WaitForText(prompt);
  session.Type("abc");
  // Traced with | as the cursor: "abc|", two Lefts "a|bc", é "aé|bc", Home and Z "Z|aébc", End and
  // BSpace "Zaéb|".
  session.Press({"Left", "Left"});
  session.Type("é");  // code page 437 character 130
  session.Press({"Home"});
  session.Type("Z");
  session.Press({"End", "BSpace"});
  session.WaitForText(prompt + "Zaéb");
  session.Press({"Escape"});  // no name: the load menu again, without Enter
  const TerminalPicture again = session.WaitFor(LoadMenuWaits, "the load menu again");
  EXPECT_FALSE(again.Contains("Zaéb")) << again.Dump();
  session.Press({"q", "y"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(EndToEnd, SmallTerminalShowsANoticeLargeOneTheBorderAround) {
  TerminalSession session(Options());
  session.WaitFor(LoadMenuWaits, "the load menu");
  session.Resize(60, 20);
  session.WaitForText("Please enlarge the terminal to 80 x 25");
  session.Resize(100, 30);
  // The border is drawn last of the picture; wait for every cell checked.
  const TerminalPicture screen = session.WaitFor(
      [](const TerminalPicture& s) {
        // The row count comes first because At(30, 100) would throw on a picture still 20 rows
        // high.
        if (s.Rows() != 30 || !LoadMenuWaits(s)) return false;
        // The cell right of the menu's first row, the end of its last row, the first cell below it
        // and the terminal's far corner.
        for (auto [row, column] : {std::pair{1, 81}, {25, 100}, {26, 1}, {30, 100}})
          if (s.At(row, column).TextBackground() != 3) return false;
        return true;
      },
      "the load menu with its border");
  EXPECT_EQ(screen.Text(1, 5, 9), "Load Menu");
  EXPECT_FALSE(screen.Contains("enlarge"));
  ExpectColours(screen, 1, 80, 15, 4);
  for (auto [row, column] : {std::pair{1, 81}, {25, 100}, {26, 1}, {30, 100}}) ExpectBackground(screen, row, column, 3);
  session.Resize(80, 25);
  // Without the row count, the old 30-row picture, which also shows the menu, would end the wait
  // too early.
  session.WaitFor([](const TerminalPicture& s) { return s.Rows() == 25 && LoadMenuWaits(s); }, "80 x 25 again");
  session.Press({"q", "y"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(EndToEnd, OutsideAUtf8LocaleBoxesUseTheLineDrawingSet) {
  SessionOptions options = Options();
  // The capture then has letters between SO and SI, which TerminalPicture turns into glyphs: "j"
  // is read as "┘", "l" as "┌".
  options.locale = "C";
  TerminalSession session(options);
  session.WaitFor(LoadMenuWaits, "the load menu");
  session.Press({"q"});
  const TerminalPicture screen = session.WaitFor(BoxCornerDrawn("┘"), "the quit warning");
  EXPECT_EQ(screen.At(18, 8).glyph, "┌");
  EXPECT_EQ(screen.At(18, 30).glyph, "─");
  EXPECT_EQ(screen.At(20, 68).glyph, "│");
  session.Press({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(EndToEnd, ErrorReportRingsAndEndsWithStatus1OnTheRestoredTerminal) {
  TerminalSession session(Options());
  session.WaitFor(LoadMenuWaits, "the load menu");
  session.Press({"l"});  // no demo file to list: error 53
  EXPECT_EQ(session.WaitForExit(), 1);
  const TerminalPicture screen = session.Capture();
  EXPECT_EQ(screen.Row(2).substr(0, 57), "Error code -  53  in NoCRMenu$ module from Load Menu( 76)");
  ExpectRestored(session, screen);
  EXPECT_TRUE(session.BellRang());
}

TEST_F(EndToEnd, NoTerminalToRunInEndsWithStatus2) {
  struct Case {
    // Put unquoted at the end of the editor's command, so that the shell acts on it.
    std::string redirections;
    std::vector<std::string> environment;
    std::string message;
  };
  const Case cases[] = {
      {"</dev/null", {}, "korvane: standard input and output must be a terminal"},
      {">redirected.txt", {}, "korvane: standard input and output must be a terminal"},
      {"", {"TERM=dumb"}, "korvane: this terminal type cannot place the cursor (TERM=dumb)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SessionOptions options = Options();
    options.redirections = c.redirections;
    // TERM=dumb reaches the editor through env, after tmux has set its own TERM for the pane, and
    // so overrides it for the editor alone.
    options.environment = c.environment;
    TerminalSession session(options);
    EXPECT_EQ(session.WaitForExit(), 2);
    // With standard output sent to a file, the message can reach the pane only through standard
    // error.
    EXPECT_EQ(session.Capture().Row(2).substr(0, c.message.size()), c.message);
  }
}

// Needs neither the fixture nor tmux: RunProcess gives the program /dev/null as input and
// temporary files as output, so these arguments must be dealt with before any check for a
// terminal.
TEST(CommandLine, HelpAndVersionEndWith0AnyOtherArgumentWith2) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of standard output
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: korvane"},
      {{"--version"}, 0, "KORVANE v 1.0\n"},
      {{"x"}, 2, ""},
      {{"--help", "x"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::vector<std::string> argv = {KORVANE_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunProcess(argv);
    // A program that cannot be started gives 127, which matches neither expected status.
    EXPECT_EQ(result.status, c.status);
    // An empty expected start matches any output, so the failing cases check below that there was
    // none.
    EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
    if (c.status == 0) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err.substr(0, 8), "korvane:");
      // The first newline must be the last character: in "korvane: x\n", 11 characters, it is at
      // index 10. For an empty text both sides wrap to the same value, so the check of the prefix
      // above is what rules that out.
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
  }
}

}  // namespace
}  // namespace korvane::test
