// The presenter's pictures read back by a terminal emulator. After every
// picture of a long run of random steps (cells here and there in a few
// colours, text that wraps, rows that scroll up and down, clears, the
// cursor kept where it was or moved, steps of a loop) the terminal shows
// what a full redraw of the same screen shows, and in a UTF-8 locale with
// 16 colours the screen model itself: on terminals of 16 and of 8 colours,
// with and without UTF-8, in process and through a pseudo-terminal with the
// real presenter. And the bytes of the steps a menu's key wait repeats:
// the line under the map, the frame menu's step after a prompt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "editor/shell/dialogs.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_picture.h"
#include "support/pseudo_terminal.h"
#include "support/screen_compare.h"
#include "support/temporary_directory.h"
#include "virtual_terminal.h"

namespace korvane::test {
namespace {

// A run of random changes to a screen, the same for the same seed.
class RandomSteps {
 public:
  explicit RandomSteps(unsigned seed) : random_(seed) {}

  // Changes the screen as one picture's worth of a program's work; says
  // what the picture is for.
  PictureFor Next(Screen& s) {
    const int changes = Number(0, 3);
    for (int i = 0; i < changes; ++i) Change(s);
    PlaceCursor(s);
    return Number(0, 4) == 0 ? PictureFor::LoopStep : PictureFor::KeyWait;
  }

 private:
  int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Colours that come back again and again, as a program's do; black on
  // black too.
  std::pair<int, int> Colours() {
    static constexpr std::array<std::pair<int, int>, 10> Pairs = {
        {{0, 7}, {4, 7}, {1, 7}, {15, 4}, {15, 1}, {14, 1}, {0, 0}, {7, 0}, {8, 7}, {11, 3}}};
    return Pairs[static_cast<std::size_t>(Number(0, Pairs.size() - 1))];
  }

  // Letters, digits and blanks most, then box and block characters, the
  // map's marks, control glyphs, accented letters, 0 and 255.
  std::uint8_t Character() {
    static constexpr std::array<std::uint8_t, 16> Others = {196, 205, 186, 201, 219, 220, 223, 176,
                                                            4,   249, 26,  130, 225, 0,   255, 156};
    switch (Number(0, 3)) {
      case 0: return ' ';
      case 1: return static_cast<std::uint8_t>(Number('0', '9'));
      case 2: return static_cast<std::uint8_t>(Number('A', 'z'));
      default: return Others[static_cast<std::size_t>(Number(0, Others.size() - 1))];
    }
  }

  std::string Text(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(Character());
    return text;
  }

  Cell RandomCell() {
    const auto [fg, bg] = Colours();
    return Cell{Character(), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  }

  void Change(Screen& s) {
    switch (Number(0, 9)) {
      case 0:
      case 1:
      case 2: {  // a few cells along a row and the rows next to it, as a step changes digits
        const int row = Number(1, ScreenRows), count = Number(1, 6);
        for (int i = 0, column = Number(1, ScreenColumns); i < count; ++i, column += Number(1, 12))
          s.Put(std::clamp(row + Number(-1, 1) * Number(0, 1), 1, ScreenRows), std::min(column, ScreenColumns),
                RandomCell());
        break;
      }
      case 3:
      case 4: {  // text in one colour, which may wrap at the last column
        const auto [fg, bg] = Colours();
        s.Colour(fg, bg);
        PrintAt(s, Number(1, ScreenRows), Number(1, ScreenColumns), Text(Number(1, 30)));
        break;
      }
      case 5: {  // the rows under the menu bar up a few rows, new ones below
        const auto [fg, bg] = Colours();
        s.SetScrollRegion();
        s.Colour(fg, bg);
        s.Locate(ScreenRows, 1);
        for (int i = Number(1, 3); i > 0; --i) {
          s.NewLine();
          s.Print(Text(Number(0, 40)));
        }
        s.ResetScrollRegion();
        break;
      }
      case 6: {  // the rows under the menu bar down a row, as a list going up
        for (int row = ScreenRows; row > ScrollRegionTop; --row)
          for (int column = 1; column <= ScreenColumns; ++column) s.Put(row, column, s.At(row - 1, column));
        for (int column = 1; column <= ScreenColumns; ++column) s.Put(ScrollRegionTop, column, RandomCell());
        break;
      }
      case 7: {  // the whole screen or the rows under the menu bar cleared
        const auto [fg, bg] = Colours();
        if (Number(0, 1)) s.SetScrollRegion();
        s.Colour(fg, bg);
        s.Clear();
        s.ResetScrollRegion();
        break;
      }
      case 8: {  // a new border colour
        s.Colour(s.Foreground(), s.Background(), Number(0, 15));
        break;
      }
      default: break;  // nothing changes
    }
  }

  // Mostly where a menu waits for its key, else anywhere, the column after
  // the last one too.
  void PlaceCursor(Screen& s) {
    switch (Number(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: s.Locate(3, 20); break;
      case 5:
      case 6: s.Locate(Number(1, ScreenRows), Number(1, ScreenColumns)); break;
      case 7:
        s.Locate(Number(1, ScreenRows), ScreenColumns);
        s.Print(std::string(1, static_cast<char>(s.At(s.CursorRow(), ScreenColumns).ch)));
        break;
      default: break;  // where it was
    }
  }

  std::mt19937 random_;
};

// A terminal type and the locale its pictures are made in.
struct TerminalKind {
  const char* type;
  const char* locale;
  bool Utf8() const { return std::string(locale).find("UTF-8") != std::string::npos; }
};

void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.type << " in " << kind.locale; }

const TerminalKind Kinds[] = {
    {"xterm-256color", "C.UTF-8"}, {"xterm-256color", "C"}, {"xterm", "C.UTF-8"}, {"xterm", "C"}, {"linux", "C"}};

// The text colours 0-7 as terminal colours (1 is blue, 4 red).
constexpr std::array<int, 8> TerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell of the model as a UTF-8 terminal of 16 colours shows it; black on
// black as a blank.
ShownCell ShownAs(Cell cell) {
  if (cell.fg == 0 && cell.bg == 0) cell = Cell{' ', 7, 0};
  const char32_t glyph = cell.ch == 0 || cell.ch == 255 ? U' ' : Cp437ToUnicode(cell.ch);
  return {glyph, TerminalColour[cell.fg & 7] + (cell.fg & 8), TerminalColour[cell.bg & 7], false, false};
}

// What differs between the emulator's picture and the screen model.
std::string ModelDifference(const VirtualTerminal& terminal, const Screen& screen) {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column)
      if (!(terminal.At(row, column) == ShownAs(screen.At(row, column))))
        return "row " + std::to_string(row) + " column " + std::to_string(column) + " is not the model's cell";
  const CellPlace cursor{screen.CursorRow(), std::min(screen.CursorColumn(), ScreenColumns)};
  if (!(terminal.Cursor() == cursor)) return "the cursor is not the model's";
  return "";
}

// What differs between the terminal and one that had the same start (such
// as curses' own setting up) and then a full redraw of the screen.
std::string HowTheyDiffer(const VirtualTerminal& stepped, const ShownTerminal& fresh, const Screen& screen,
                          const TerminalKind& kind, const std::string& start = "") {
  ShownTerminal redraw = fresh;
  DrawPicture(redraw, screen, PictureFor::KeyWait);
  VirtualTerminal whole(kind.Utf8());
  whole.Feed(start);
  whole.Feed(redraw.out);
  std::string difference = PictureDifference(stepped, whole);
  if (difference.empty() && kind.Utf8() && fresh.palette == Palette::Sixteen)
    difference = ModelDifference(stepped, screen);
  return difference;
}

class PicturesReadBack : public ::testing::TestWithParam<TerminalKind> {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(PicturesReadBack, EveryPictureInProcessShowsWhatAFullRedrawShows) {
  const TerminalKind kind = GetParam();
  const ShownTerminal fresh = TerminalOfType(kind.type);
  for (const unsigned seed : {1u, 2u, 3u}) {
    ShownTerminal shown = fresh;
    VirtualTerminal stepped(kind.Utf8());
    RandomSteps steps(seed);
    Screen screen;
    for (int picture = 1; picture <= 600; ++picture) {
      DrawPicture(shown, screen, steps.Next(screen));
      stepped.Feed(shown.out);
      shown.out.clear();
      ASSERT_EQ(HowTheyDiffer(stepped, fresh, screen, kind), "") << "seed " << seed << ", picture " << picture;
    }
  }
}

// The number of a picture, sent after it by the child (0 after curses has
// set the terminal up): a sequence that no picture holds.
const std::string PictureMark = "\x1b]7777;";

std::string Marked(int picture) { return PictureMark + std::to_string(picture) + "\x07"; }

TEST_P(PicturesReadBack, EveryPictureOfTheRealPresenterShowsWhatAFullRedrawShows) {
  const TerminalKind kind = GetParam();
  constexpr unsigned Seed = 7;
  constexpr int Pictures = 150;
  TemporaryDirectory dir;
  PseudoTerminal terminal(
      [&] {
        setenv("TERM", kind.type, 1);
        setenv("LC_ALL", kind.locale, 1);
        std::setlocale(LC_ALL, "");
        Terminal shown;
        if (write(STDOUT_FILENO, Marked(0).data(), Marked(0).size()) < 0) return;
        RandomSteps steps(Seed);
        Screen screen;
        for (int picture = 1; picture <= Pictures; ++picture) {
          const std::uint64_t before = shown.Pictures();
          if (steps.Next(screen) == PictureFor::LoopStep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a step that is due
            shown.Update(screen);
          } else {
            shown.Show(screen);
          }
          const std::string mark = Marked(picture);
          if (shown.Pictures() != before && write(STDOUT_FILENO, mark.data(), mark.size()) < 0) return;
        }
      },
      dir.path());
  std::string bytes;
  for (const std::string& picture : terminal.Pictures()) bytes += picture;
  const ShownTerminal fresh = TerminalOfType(kind.type);
  VirtualTerminal stepped(kind.Utf8());
  RandomSteps steps(Seed);
  Screen screen;
  const std::size_t started = bytes.find(Marked(0));
  ASSERT_NE(started, std::string::npos);
  const std::string start = bytes.substr(0, started);
  stepped.Feed(start);
  int stepsTaken = 0, marks = 0;
  for (std::size_t at = started + Marked(0).size(), mark; (mark = bytes.find(PictureMark, at)) != std::string::npos;
       ++marks) {
    stepped.Feed(std::string_view(bytes).substr(at, mark - at));
    const std::size_t end = bytes.find('\x07', mark);
    const int picture = std::stoi(bytes.substr(mark + PictureMark.size(), end - mark - PictureMark.size()));
    while (stepsTaken < picture) steps.Next(screen), ++stepsTaken;
    ASSERT_EQ(HowTheyDiffer(stepped, fresh, screen, kind, start), "") << "picture " << picture;
    at = end + 1;
  }
  EXPECT_GT(marks, Pictures / 2);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PicturesReadBack, ::testing::ValuesIn(Kinds));

// A menu over its work area, as the frame menu and the map have it: the
// menu bar's rows in bright white on red, the work area black on grey, the
// cursor after "Enter choice: _".
Screen MenuScreen() {
  Screen s;
  s.Colour(15, 4);
  for (int row = 1; row <= 3; ++row) BlankRow(s, row);
  PrintAt(s, 3, 5, "Enter choice: _");
  s.Colour(0, 7);
  for (int row = ScrollRegionTop; row <= ScreenRows; ++row) BlankRow(s, row);
  return s;
}

// Pictures of steps on a UTF-8 terminal of 16 colours, read back too.
class StepPictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // The bytes of the picture of the screen, after checking that the
  // terminal then shows the screen.
  std::string Picture(const Screen& screen) {
    DrawPicture(shown, screen, PictureFor::KeyWait);
    std::string bytes = std::move(shown.out);
    shown.out.clear();
    terminal.Feed(bytes);
    EXPECT_EQ(ModelDifference(terminal, screen), "");
    return bytes;
  }

  ShownTerminal shown = TerminalOfType("xterm-256color");
  VirtualTerminal terminal{true};
};

// A step changes the line under the map in three places, 9 and 12 columns
// apart: it sends the digits and comes back to the menu bar by restoring the
// cursor saved there once, in the line's colours, within twice the cells
// and 12 bytes.
TEST_F(StepPictures, AStepOfTheLineUnderTheMapSendsItsDigitsAndRestoresTheSavedCursor) {
  Screen screen = MenuScreen();
  const auto line = [&](int frame) {
    screen.Colour(4, 7);
    PrintAt(screen, ScreenRows, 1,
            " Frame # " + std::to_string(frame) + "     0:" + std::to_string(frame - 1) + "  Alt    2" +
                std::to_string(frame));
    screen.Locate(3, 20);
  };
  line(10);
  Picture(screen);
  for (int frame = 11; frame <= 19; ++frame) {
    const Screen before = screen;
    line(frame);
    const std::string step = Picture(screen);
    const std::size_t cells = DifferentCells(before, screen).size();
    EXPECT_LE(step.size(), 2 * cells + 12) << frame << ": " << step;
    EXPECT_TRUE(step.ends_with("\x1b" "8")) << frame << ": " << step;
    if (frame == 11) continue;
    // From the second step on, nothing is saved again and no colour set.
    EXPECT_EQ(step.find("\x1b" "7"), std::string::npos) << frame << ": " << step;
    EXPECT_FALSE(std::regex_search(step, std::regex("\x1b\\[[0-9;]*m"))) << frame << ": " << step;
  }
}

// After a prompt on the menu bar, the answer's return brings back the pen
// of the work area with the cursor: the next step sets no colour.
TEST_F(StepPictures, AfterAPromptTheNextStepSetsNoColour) {
  Screen screen = MenuScreen();
  screen.Colour(0, 7);
  PrintAt(screen, 5, 1, " Frame # 1  ( 1  sec)");
  screen.Locate(3, 20);
  Picture(screen);
  const auto step = [&](char digit) {
    screen.Colour(0, 7);
    PrintAt(screen, 5, 10, std::string(1, digit));
    screen.Locate(3, 20);
    return Picture(screen);
  };
  step('2');
  screen.Colour(15, 4);
  PrintAt(screen, 3, 5, " Please enter frame number: ");
  Picture(screen);
  screen.Colour(15, 4);
  PrintAt(screen, 3, 5, "Enter choice: _             ");
  screen.Locate(3, 20);
  Picture(screen);
  const Screen before = screen;
  const std::string next = step('3');
  EXPECT_FALSE(std::regex_search(next, std::regex("\x1b\\[[0-9;]*m"))) << next;
  EXPECT_LE(next.size(), 2 * DifferentCells(before, screen).size() + 12) << next;
}

}  // namespace
}  // namespace korvane::test
