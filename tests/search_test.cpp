// The comment search: the frames found for texts in any letter case and in
// code page 437, going round past the last frame; the prompt, the repeat of
// the last text, the notices, and "/" in the frame menu and the list.
#include "editor/views/search.h"

#include <gtest/gtest.h>

#include "editor/frames/frame_menu.h"
#include "editor/views/frame_list.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// Code page 437: É 144, é 130, è 138, Ñ 165, ñ 164.
const std::string CafeCreme = "CAF\x90 cr\x8Ame";

void SixComments(FrameStore& store) {
  StartStore(store);
  for (const std::string& comment : std::vector<std::string>{"", "Take off", "roll(left)", CafeCreme, "take OFF again, Se\xA5or", ""})
    TakeFrame(store, comment);
  store.FinishLoad();
}

TEST(Search, TheFramesFoundForEachText) {
  struct Case {
    int from;
    std::string text;
    SearchOutcome outcome;
    int frame;
  };
  const Case cases[] = {
      {1, "take", SearchOutcome::Found, 2},
      {2, "take", SearchOutcome::Found, 5},            // "take OFF": any letter case
      {1, "OFF", SearchOutcome::Found, 2},
      {1, "ROLL(", SearchOutcome::Found, 3},
      {1, "caf\x82", SearchOutcome::Found, 4},          // é finds É
      {1, "CAF\x90", SearchOutcome::Found, 4},          // É finds É
      {1, "cr\x8Ame", SearchOutcome::Found, 4},         // è, which has no capital in the set
      {1, "cre", SearchOutcome::NotFound, 1},          // e is no è
      {1, "se\xA4or", SearchOutcome::Found, 5},         // ñ finds Ñ
      {5, "take", SearchOutcome::WrappedRound, 2},     // past the last frame, round to frame 1 on
      {6, "roll", SearchOutcome::WrappedRound, 3},
      {3, "roll", SearchOutcome::WrappedRound, 3},     // the only match is the frame searched from
      {4, "landing", SearchOutcome::NotFound, 4},      // the frame stays
      {1, "take off again, se\xA4or!", SearchOutcome::NotFound, 1},
  };
  FrameStore store;
  SixComments(store);
  for (const Case& c : cases) {
    const SearchResult result = FindComment(store, c.from, c.text);
    EXPECT_EQ(result.outcome, c.outcome) << c.from << " " << c.text;
    EXPECT_EQ(result.frame, c.frame) << c.from << " " << c.text;
  }
  FrameStore empty;
  FillStore(empty, 0, "EMPTY.DEM");
  EXPECT_EQ(FindComment(empty, 1, "x").outcome, SearchOutcome::NotFound);
}

// The frame number on row 5 and the notice in the message box, if any.
struct Shown {
  int frame;
  std::string notice;
};

Shown ShownInMenu(const TestProgram& t) {
  const bool box = t.p.screen.At(18, 8).ch == 0xC9;
  std::string notice;
  if (box) {
    notice = t.Row(20).substr(8, 59);
    notice = notice.substr(notice.find_first_not_of(' '));
    notice.erase(notice.find_last_not_of(' ') + 1);
  }
  return {std::stoi(t.Text(5, 9, 5)), notice};
}

TEST(Search, SlashInTheFrameMenuRepeatsTheLastTextAndTellsOfWrappingAndMisses) {
  struct Step {
    std::string typed;  // after "/"
    int frame;
    std::string notice;
  };
  const std::vector<Step> steps = {
      {"take", 2, ""},
      {"", 5, ""},  // Enter alone: the last text again
      {"", 2, "Past the last frame: wrapped round to frame 2"},
      {"landing", 2, "No comment holds \"landing\""},
      {"", 2, "No comment holds \"landing\""},
      {std::string(60, 'x'), 2, "No comment holds \"" + std::string(39, 'x') + "\x1a\""},
      {"ROLL", 3, ""},
  };
  TestProgram t;
  SixComments(t.p.store);
  std::vector<Shown> shown;
  t.console.onWait = [&](const Screen&) {
    if (t.p.shell.LastMenuKey == " 47" && t.p.screen.At(3, 19).ch == '_') shown.push_back(ShownInMenu(t));
  };
  for (const Step& step : steps) {
    t.Type("/");
    t.TypeLine(step.typed);
  }
  EXPECT_THROW(FrameMenu(t.p), ScriptRanDry);
  ASSERT_EQ(shown.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(shown[i].frame, steps[i].frame) << i;
    EXPECT_EQ(shown[i].notice, steps[i].notice) << i;
  }
  EXPECT_EQ(t.p.view.LastSearch, "ROLL");
}

TEST(Search, ThePromptOnRow3AndEscThatGivesTheSearchUp) {
  TestProgram t;
  SixComments(t.p.store);
  t.Type("n/");
  EXPECT_THROW(FrameMenu(t.p), ScriptRanDry);
  EXPECT_EQ(t.Text(3, 4, 26), " Search the comments for: ");
  EXPECT_EQ(t.p.screen.At(3, 4).fg, 15);
  EXPECT_EQ(t.p.screen.At(3, 4).bg, 4);

  TestProgram given;
  SixComments(given.p.store);
  given.Type("n/ro");
  given.Key(Esc);
  given.Key(Esc);
  FrameMenu(given.p);
  EXPECT_EQ(given.p.view.CurrentFrame, 2);
  EXPECT_EQ(given.p.view.LastSearch, "");
  EXPECT_EQ(given.p.screen.Background(), 7);
}

TEST(Search, EnterAloneBeforeAnySearchSaysSo) {
  TestProgram t;
  SixComments(t.p.store);
  t.Type("/");
  t.Key(Enter);
  t.Key(Esc);
  FrameMenu(t.p);
  EXPECT_EQ(ShownInMenu(t).frame, 1);
  EXPECT_EQ(ShownInMenu(t).notice, "Nothing searched for yet: type a text after /");
}

TEST(Search, SlashInTheListMovesTheHighlightAndTheNoticeStaysUntilTheNextKey) {
  TestProgram t;
  FillStore(t.p.store, 60);
  Change(t.p.store).Comment(45) = "Over the lake";
  t.Type("/");
  t.TypeLine("LAKE");
  std::vector<std::string> notices;
  t.console.onWait = [&](const Screen& s) { notices.push_back(s.RowText(20)); };
  t.Type("/");
  t.Key(Enter);
  EXPECT_THROW(FrameList(t.p), ScriptRanDry);
  // Frame 45 on the middle row, highlighted.
  EXPECT_EQ(t.Text(15, 2, 4), "  45");
  EXPECT_EQ(t.p.screen.At(15, 2).bg, 1);
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("Past the last frame: wrapped round to frame 45"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
