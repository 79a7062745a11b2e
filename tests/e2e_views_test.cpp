// The views beside the frame menu in the built editor on a real terminal:
// the list, the search, the map and the play of a sample demo, in a
// 256-colour terminal, as xterm-256color and without UTF-8; the map's half
// blocks as scan lines where the terminal has only its line-drawing set;
// and after the list and the map have scrolled and played, the terminal
// showing what a full redraw shows.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e_script.h"

namespace korvane::test {
namespace {

using Views = SampleDirectory;

TEST_F(Views, TheListTheSearchTheMapAndThePlayOfCircuit) {
  for (const auto& [term, locale] : {std::pair<std::string, std::string>{"", "C.UTF-8"},
                                     {"xterm-256color", "C.UTF-8"}, {"xterm", "C"}}) {
    SCOPED_TRACE("TERM " + term + ", LC_ALL " + locale);
    SessionOptions options = Options();
    options.term = term;
    options.locale = locale;
    TerminalSession session(options);
    ASSERT_TRUE(Replay(session, "views_circuit.keys"));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
}

// CIRCUIT.DEM loaded and the frame menu's key given.
void OpenCircuit(TerminalSession& session, const std::string& key) {
  session.WaitForText("Load Menu");
  session.Press({"s"});
  session.TypeLine("circuit");
  session.WaitForText("Main Menu");
  session.Press({"v", key});
}

// An Esc is told from the start of a key's sequence by the pause after it.
void Escape(TerminalSession& session, const std::string& menu) {
  session.Press({"Escape"});
  session.WaitFor([&](const TerminalPicture& screen) { return screen.Text(1, 5, static_cast<int>(menu.size())) == menu; },
                  "the " + menu);
}

void Quit(TerminalSession& session) {
  Escape(session, "Frame View/Edit Menu");
  Escape(session, "Main Menu");
  session.Press({"q"});
  session.WaitForText("You are about to quit without saving!");
  session.Press({"y"});
  ExpectEnded(session, 0, SuccessfulExitLine);
}

// The pane shows the same: every glyph, every background, the colour of
// every glyph but a blank (a blank may come from an erase, which sets only
// the background).
bool SameLook(const TerminalPicture& a, const TerminalPicture& b) {
  if (a.Rows() != b.Rows()) return false;
  for (int row = 1; row <= a.Rows(); ++row) {
    for (int column = 1; column <= 80; ++column) {
      const TerminalCell &x = a.At(row, column), &y = b.At(row, column);
      if (x.glyph != y.glyph || x.TextBackground() != y.TextBackground()) return false;
      if (x.glyph != " " && x.TextForeground() != y.TextForeground()) return false;
    }
  }
  return true;
}

// A resize to a wider pane and back makes the editor draw every cell again.
TerminalPicture Redrawn(TerminalSession& session, const TerminalPicture& before) {
  session.Resize(90, 25);
  session.WaitFor([](const TerminalPicture& screen) { return screen.At(1, 85).TextBackground() == 3; },
                  "the border right of the screen");
  session.Resize(80, 25);
  return session.WaitFor([&](const TerminalPicture& screen) { return SameLook(screen, before); },
                         "the screen as it was before the redraw");
}

void PlayFastAndStop(TerminalSession& session, const std::string& view) {
  session.Press({"Space"});
  session.WaitForText("Playing CIRCUIT.DEM");
  session.Press({"+", "+"});
  session.WaitForText("Speed 16x");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  session.Press({"x"});
  session.WaitForText(view);
}

TEST_F(Views, AfterScrollingAndPlayingTheTerminalShowsWhatAFullRedrawShows) {
  for (const std::string term : {"", "xterm-256color"}) {
    SCOPED_TRACE("TERM " + term);
    SessionOptions options = Options();
    options.term = term;
    TerminalSession session(options);
    OpenCircuit(session, "l");
    session.WaitForText("Frame List");
    for (int i = 0; i < 30; ++i) session.Press({"Down"});
    session.WaitFor([](const TerminalPicture& screen) { return screen.Text(25, 2, 4) == "  31"; }, "frame 31 last");
    session.Press({"Up"});
    PlayFastAndStop(session, "Enter choice");
    const TerminalPicture list = session.WaitForText("Frame List");
    EXPECT_TRUE(SameLook(Redrawn(session, list), list)) << list.Dump();

    Escape(session, "Frame View/Edit Menu");
    session.Press({"g", "PageDown", "PageDown"});
    session.WaitForText("Map of the Path");
    PlayFastAndStop(session, "Map of the Path");
    const TerminalPicture map = session.WaitForText("Map of the Path");
    EXPECT_TRUE(SameLook(Redrawn(session, map), map)) << map.Dump();
    Quit(session);
  }
}

TEST_F(Views, WithoutUtf8TheMapsHalfBlocksAreTheLowestAndHighestScanLines) {
  SessionOptions options = Options();
  options.term = "xterm";
  options.locale = "C";
  TerminalSession session(options);
  OpenCircuit(session, "g");
  // The north side of the circuit: lower halves, then upper halves; the
  // current frame a diamond, frames with a comment a dot.
  const TerminalPicture map = session.WaitForText("Map of the Path");
  EXPECT_EQ(map.Text(4, 21, 6), "⎽⎽⎽⎺⎺⎺") << map.Dump();
  EXPECT_EQ(map.At(4, 48).glyph, "◆") << map.Dump();
  EXPECT_EQ(map.At(4, 55).glyph, "·") << map.Dump();
  EXPECT_EQ(map.At(5, 20).glyph, "█") << map.Dump();
  Quit(session);
}

}  // namespace
}  // namespace korvane::test
