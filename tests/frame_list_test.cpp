// The frame list: its rows cell for cell (number, start, seconds, comment,
// keys; commands, the cut range, the highlight and a mark in their colours),
// the highlight's moves and the list's scrolling, and its keys back to the
// frame menu.
#include "editor/views/frame_list.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/text_helpers.h"
#include "editor/frames/frame_menu.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

const std::string Up = ExtendedKey(72), Down = ExtendedKey(80), PgUp = ExtendedKey(73), PgDn = ExtendedKey(81);
const std::string Home = ExtendedKey(71), End = ExtendedKey(79);

// Six frames: the second of five seconds; a plain comment, a built-in
// command, a MACRO name and a comment too long for its field; key series
// short and too long; the cut range frames 2 to 5.
void SixFrames(TestProgram& t) {
  StartStore(t.p.store);
  FrameRecord fiveSeconds = OneSecondFrame();
  fiveSeconds.Seconds = 5;
  TakeFrame(t.p.store, "", KeyBytes({70, 80, 12}));
  TakeFrame(t.p.store, "Take off", "", fiveSeconds);
  TakeFrame(t.p.store, "roll(left)");
  TakeFrame(t.p.store, "gear down", KeyBytes({31, 70, 69, 2, 3, 4, 5, 6}));
  TakeFrame(t.p.store, std::string(20, 'a') + std::string(30, 'b'));
  TakeFrame(t.p.store, "roll(off)", KeyBytes({255}));
  t.p.store.FinishLoad();
  Change(t.p.store).SetCutFrom(2);
  Change(t.p.store).SetCutTo(5);
  t.p.macros.entries[1] = {"gear down", KeyBytes({71})};
  t.p.macros.MacroCount = 1;
}

// The colours of a cell by a letter: n black on grey, o cyan on grey
// (outside the cut range), c red on grey (a command), H bright white on
// blue (the highlight), h bright cyan on blue (highlighted outside the cut).
char ColourLetter(const Cell& cell) {
  const std::map<std::pair<int, int>, char> letters = {
      {{0, 7}, 'n'}, {{3, 7}, 'o'}, {{4, 7}, 'c'}, {{15, 1}, 'H'}, {{11, 1}, 'h'}, {{15, 4}, 'M'}};
  const auto found = letters.find({cell.fg, cell.bg});
  return found == letters.end() ? '?' : found->second;
}

std::string RowColours(const RowCells& cells) {
  std::string letters;
  for (const Cell& cell : cells) letters += ColourLetter(cell);
  return letters;
}

std::string RowText(const RowCells& cells) {
  std::string text;
  for (const Cell& cell : cells) text += static_cast<char>(cell.ch);
  return text;
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(FrameList, TheRowsOfASmallDemoCellForCell) {
  TestProgram t;
  SixFrames(t);
  const FrameRows rows(t.p.store, t.p.macros);
  const std::string cut = std::string(20, 'a') + std::string(24, 'b') + '\x1a';  // 45 cells, the last the cut mark
  struct Case {
    int frame;
    bool current;
    std::string text;
    std::string colours;
  };
  const std::string blank45(45, ' ');
  const Case cases[] = {
      {1, false, "    1   0:00  1s " + blank45 + " 70,80,12         ", Repeat('o', 80)},
      {2, false, "    2   0:01  5s Take off" + std::string(37, ' ') + " " + std::string(17, ' '), Repeat('n', 80)},
      {3, true, "    3   0:06  1s roll(left)" + std::string(35, ' ') + " " + std::string(17, ' '),
       Repeat('H', 16) + "n" + Repeat('c', 10) + Repeat('n', 53)},
      {4, false, "    4   0:07  1s gear down" + std::string(36, ' ') + " 31,70,69,2,3,4,5\x1a",
       Repeat('n', 17) + Repeat('c', 9) + Repeat('n', 54)},
      {5, false, "    5   0:08  1s " + cut + " " + std::string(17, ' '), Repeat('n', 80)},
      {6, true, "    6   0:09  1s roll(off)" + std::string(36, ' ') + " 255" + std::string(14, ' '),
       Repeat('h', 16) + "o" + Repeat('c', 9) + Repeat('o', 54)},
  };
  for (const Case& c : cases) {
    const RowCells cells = rows.Row(c.frame, c.current);
    EXPECT_EQ(RowText(cells), c.text) << "frame " << c.frame;
    EXPECT_EQ(RowColours(cells), c.colours) << "frame " << c.frame;
  }
}

// Improper cuts (cut(from) on or after cut(to)) save the whole demo, so no
// frame stands outside them.
TEST(FrameList, ImproperCutsLeaveNoFrameOutside) {
  for (const auto& [from, to] : {std::pair{5, 2}, std::pair{3, 3}}) {
    TestProgram t;
    SixFrames(t);
    Change(t.p.store).SetCutFrom(static_cast<std::int16_t>(from));
    Change(t.p.store).SetCutTo(static_cast<std::int16_t>(to));
    const FrameRows rows(t.p.store, t.p.macros);
    for (int frame : {1, 2, 6}) {
      EXPECT_EQ(ColourLetter(rows.Row(frame, false)[1]), 'n') << from << " to " << to << ", frame " << frame;
      EXPECT_EQ(ColourLetter(rows.Row(frame, true)[1]), 'H') << from << " to " << to << ", frame " << frame;
    }
  }
}

TEST(FrameList, AMarkStandsInTheFirstColumnInItsOwnColours) {
  TestProgram t;
  SixFrames(t);
  const FrameRows rows(t.p.store, t.p.macros, [](int frame) { return frame == 4 ? '!' : '\0'; });
  for (const bool current : {false, true}) {
    const RowCells marked = rows.Row(4, current);
    EXPECT_EQ(marked[0].ch, '!');
    EXPECT_EQ(ColourLetter(marked[0]), 'M');
    EXPECT_EQ(ColourLetter(marked[1]), current ? 'H' : 'n');
  }
  EXPECT_EQ(rows.Row(3, false)[0], (Cell{' ', 0, 7}));
}

// The frame on each list row, 0 for a blank row, and the highlighted one.
struct Shown {
  std::vector<int> frames;
  int highlighted = 0;
};

Shown ListShown(const TestProgram& t) {
  Shown shown;
  for (int row = 4; row <= 25; ++row) {
    const std::string number = StripBlanks(t.Text(row, 2, 4));
    const int frame = number.empty() ? 0 : std::stoi(number);
    shown.frames.push_back(frame);
    if (t.p.screen.At(row, 2).bg == 1) shown.highlighted = frame;
  }
  return shown;
}

std::vector<int> FramesFrom(int first, int count) {
  std::vector<int> frames;
  for (int i = 0; i < count; ++i) frames.push_back(first + i);
  return frames;
}

TEST(FrameList, TheHighlightMovesAndTheListScrollsWithIt) {
  struct Case {
    int entry;  // the frame menu's frame
    std::vector<std::string> keys;
    int top;  // of 60 frames
    int highlighted;
  };
  const std::vector<std::string> downs(22, Down), ups(12, Up);
  const Case cases[] = {
      {1, {}, 1, 1},
      {5, {}, 1, 5},
      {40, {}, 29, 40},                    // a frame out of the first page stands on the middle row
      {60, {}, 39, 60},
      {1, downs, 2, 23},                   // one row past the last scrolls by one
      {1, {Down, Down, Up, Up, Up}, 1, 1},
      {30, {Up}, 19, 29},
      {40, ups, 28, 28},                   // from the top row, up scrolls by one
      {3, {PgDn}, 23, 25},                 // a page moves the list and the highlight together
      {3, {PgDn, PgDn}, 39, 47},
      {50, {PgDn}, 39, 60},
      {50, {PgUp, PgUp}, 1, 6},
      {10, {End}, 39, 60},
      {50, {Home}, 1, 1},
  };
  for (const Case& c : cases) {
    TestProgram t;
    FillStore(t.p.store, 60);
    t.p.view.CurrentFrame = static_cast<std::int16_t>(c.entry);
    for (const std::string& key : c.keys) t.Key(key);
    EXPECT_THROW(FrameList(t.p), ScriptRanDry);
    const Shown shown = ListShown(t);
    EXPECT_EQ(shown.frames, FramesFrom(c.top, 22)) << "from " << c.entry << ", " << c.keys.size() << " keys";
    EXPECT_EQ(shown.highlighted, c.highlighted) << "from " << c.entry << ", " << c.keys.size() << " keys";
  }
}

TEST(FrameList, AShortDemoLeavesTheRowsBelowItBlank) {
  TestProgram t;
  FillStore(t.p.store, 3);
  t.Key(End);
  EXPECT_THROW(FrameList(t.p), ScriptRanDry);
  const Shown shown = ListShown(t);
  EXPECT_EQ(shown.highlighted, 3);
  EXPECT_EQ(std::vector<int>(shown.frames.begin(), shown.frames.begin() + 4), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(t.Row(25), std::string(80, ' '));
  EXPECT_EQ(t.p.screen.At(25, 1).bg, 7);
}

TEST(FrameList, EnterAndEscGoBackToTheFrameMenuAtTheHighlightedFrame) {
  for (const std::string& back : {Enter, Esc}) {
    TestProgram t;
    FillStore(t.p.store, 40);
    t.Type("nl");
    for (const std::string& key : {Down, Down, PgDn}) t.Key(key);
    t.Key(back);
    t.Key(Esc);
    FrameMenu(t.p);
    EXPECT_EQ(t.p.view.CurrentFrame, 26);
    EXPECT_EQ(t.Text(5, 1, 14), " Frame # 26  (");  // the frame menu shows it
    EXPECT_EQ(t.p.shell.LastMenuTitle, "Frame View/Edit Menu");
  }
}

TEST(FrameList, EEditsTheHighlightedFrameAndTheListShowsTheChange) {
  TestProgram t;
  SixFrames(t);
  t.Key(Down);
  t.Type("ec");
  t.TypeLine("Level off");
  EXPECT_THROW(FrameList(t.p), ScriptRanDry);
  EXPECT_EQ(t.p.store.FrameComment(2), "Level off");
  EXPECT_EQ(t.Text(5, 18, 9), "Level off");
  EXPECT_EQ(t.p.shell.LastMenuTitle, "Frame List");
  EXPECT_EQ(t.p.store.FrameComment(1), "");
}

// The frames where the command check finds a problem carry its mark, and an
// edit checks again: a near miss typed on frame 5 is marked, the roll of
// frames 3 to 6 is none.
TEST(FrameList, FramesWithAProblemOfTheCommandCheckCarryItsMark) {
  TestProgram t;
  SixFrames(t);
  t.Key(Down);
  t.Key(Down);
  t.Key(Down);
  t.Key(Down);
  t.Type("ec");
  t.TypeLine("rol(off)");
  EXPECT_THROW(FrameList(t.p), ScriptRanDry);
  const auto mark = [&](int row) { return t.Text(row, 1, 1); };
  for (int row = 4; row <= 9; ++row) EXPECT_EQ(mark(row), row == 8 ? "!" : " ") << row;
  EXPECT_EQ(t.p.screen.At(8, 1).bg, 4);
}

TEST(FrameList, TheMenuBarAndItsHelpBox) {
  TestProgram t;
  SixFrames(t);
  t.Key(F1Key);
  t.Type(" ");  // any key takes the box away
  std::vector<std::string> box;
  t.console.onWait = [&](const Screen& s) {
    for (int row = 4; row <= 25; ++row) box.push_back(s.RowText(row));
  };
  EXPECT_THROW(FrameList(t.p), ScriptRanDry);
  EXPECT_EQ(t.Text(1, 5, 10), "Frame List");
  EXPECT_EQ(StripBlanks(t.Row(2)), "Up/Down, PgUp/PgDn, Home/End, (E)dit, (/) search, <space> play or <esc>");
  EXPECT_EQ(StripBlanks(t.Text(3, 50, 31)), "RACE.DEM    6/950");
  const auto has = [&](const std::string& text) {
    for (const std::string& row : box)
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Keys of the Frame List"));
  EXPECT_TRUE(has("play from this frame at the recorded pace"));
  EXPECT_TRUE(has("back to the frame menu at this frame"));
  EXPECT_EQ(t.Text(6, 18, 10), "roll(left)");  // the list again after the box
}

}  // namespace
}  // namespace korvane::test
