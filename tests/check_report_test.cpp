// C in the main menu: the command check's report in its box, the count line
// first and the problems in red, the page moved by the scroll keys, its help
// box, and Esc back to a main menu whose demo is unchanged.
#include "editor/shell/main_program.h"
#include "editor/translate/check_report.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// SLIPS.DEM: a long mode with its joint byte before frame 1, then 60 frames
// with the comments given (by frame), loaded; the MACRO command "gear".
void LoadSlips(TestProgram& t, const std::map<int, std::string>& comments) {
  std::string demo = ModeRecord(ModeSize::Long, Joint::Byte);
  for (int i = 1; i <= 60; ++i) {
    const auto comment = comments.find(i);
    demo += Frame({.x = i * 65536}, comment == comments.end() ? "" : Comment(comment->second));
  }
  t.WriteFile("SLIPS.DEM", demo);
  t.WriteFile("KORVANE.KEY", "gear,71,72,-1\r\nend,-1\r\n");
  StartUp(t.p);
  EnterDemo(t.p, "SLIPS.DEM");
}

// The rows 4 to 25 at every key wait of the box.
struct Pages {
  std::vector<std::vector<std::string>> shown;
  std::vector<Screen> screens;
  void Watch(TestProgram& t) {
    t.console.onWait = [this](const Screen& s) {
      if (s.RowText(1, 5, 17) != "Command Check") return;
      std::vector<std::string> rows;
      for (int row = 4; row <= 25; ++row) rows.push_back(s.RowText(row));
      shown.push_back(rows);
      screens.push_back(s);
    };
  }
};

// A row of the box: the line's text from column 3, up to column 78.
std::string BoxRow(const std::string& row) {
  std::string text = row.substr(2, 76);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(CheckReport, CShowsTheReportAndEscGoesBackWithNothingChanged) {
  TestProgram t;
  LoadSlips(t, {{7, "rol(left)"}, {10, "roll(left)"}, {20, "roll(off)"}, {30, "gear"}});
  const FrameStore before = t.p.store;
  Pages pages;
  pages.Watch(t);
  t.Type("c");
  t.Key(Esc);
  EXPECT_THROW(MainMenu(t.p), ScriptRanDry);
  ASSERT_EQ(pages.shown.size(), 1u);
  const std::vector<std::string>& rows = pages.shown[0];
  EXPECT_EQ(rows[0].substr(0, 47), "\xC9\xCD Command check: what a translation would do \xCD");
  EXPECT_EQ(BoxRow(rows[1]), "2 commands, 1 problem");
  EXPECT_EQ(BoxRow(rows[2]), "frame 7: \"rol(left)\" is no command; did you mean \"roll(left)\"?");
  EXPECT_EQ(BoxRow(rows[3]), "frames 10-20: roll left");
  EXPECT_EQ(BoxRow(rows[4]), "frame 30: MACRO gear adds 71 72");
  EXPECT_EQ(BoxRow(rows[5]), "");
  EXPECT_NE(rows[21].find(" lines 1-3 of 3 "), std::string::npos) << rows[21];
  const Screen& box = pages.screens[0];
  EXPECT_EQ(box.At(5, 3).fg, 1);    // the count line
  EXPECT_EQ(box.At(6, 3).fg, 4);    // a problem in red
  EXPECT_EQ(box.At(7, 3).fg, 0);    // a command
  EXPECT_EQ(box.At(6, 3).bg, 7);
  EXPECT_EQ(box.At(4, 1).fg, 15);  // the edge
  EXPECT_EQ(box.At(4, 1).bg, 1);
  // Back in the main menu, which shows the status box again; the demo is as loaded.
  EXPECT_EQ(t.Text(1, 5, 9), "Main Menu");
  EXPECT_NE(t.Row(10).find(" SLIPS.DEM status report... "), std::string::npos) << t.Row(10);
  EXPECT_EQ(t.p.store.State(), before.State());
  for (int i = 1; i <= 60; ++i) EXPECT_EQ(t.p.store.FrameComment(i), before.FrameComment(i)) << i;
  EXPECT_EQ(t.p.history.DoneCount(), 0u);
  // T translates as before.
  t.Type("t");
  EXPECT_THROW(MainMenu(t.p), ScriptRanDry);
  EXPECT_EQ(t.p.store.FrameComment(10), "");
  EXPECT_EQ(t.p.store.FrameComment(7), "rol(left)");
  EXPECT_EQ(t.p.store.FrameKeys(30), "\x47\x48");
}

TEST(CheckReport, TheScrollKeysMoveThePageWithinTheReport) {
  TestProgram t;
  std::map<int, std::string> comments;
  for (int i = 1; i <= 30; ++i) comments[i * 2] = "rol(off)";  // 30 lines, a page holds 19
  LoadSlips(t, comments);
  Pages pages;
  pages.Watch(t);
  for (const std::string& key : {DownKey, PageDownKey, PageDownKey, UpKey, HomeKey, UpKey, EndKey, DownKey, PageUpKey})
    t.Key(key);
  t.Key(Esc);
  CheckReport(t.p);
  const auto firstLine = [](const std::vector<std::string>& rows) { return BoxRow(rows[2]).substr(0, 9); };
  std::vector<std::string> firsts, counts;
  for (const auto& rows : pages.shown) {
    firsts.push_back(firstLine(rows));
    counts.push_back(rows[21].substr(2, 18));
  }
  EXPECT_EQ(firsts, std::vector<std::string>({"frame 2: ", "frame 4: ", "frame 24:", "frame 24:", "frame 22:",
                                              "frame 2: ", "frame 2: ", "frame 24:", "frame 24:", "frame 2: "}));
  EXPECT_EQ(counts[0], " lines 1-19 of 30 ");
  EXPECT_EQ(counts[2], " lines 12-30 of 30");
  for (const auto& rows : pages.shown) EXPECT_EQ(BoxRow(rows[1]), "no commands, 30 problems");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

TEST(CheckReport, LongLinesFoldAtABlankAndF1ShowsTheKeys) {
  TestProgram t;
  LoadSlips(t, {{1, "panel(on)"}, {9, "panel(off)"}});
  Pages pages;
  pages.Watch(t);
  t.Key(F1Key);
  t.Key(" ");
  t.Key(Esc);
  CheckReport(t.p);
  // The box, the help box over it, the box again.
  ASSERT_EQ(pages.shown.size(), 3u);
  const std::vector<std::string>& rows = pages.shown[0];
  EXPECT_EQ(BoxRow(rows[3]), "frame 1: \"panel(on)\" overwrites the first mode, which every panel command");
  EXPECT_EQ(BoxRow(rows[4]), "  copies; the later panel commands stay comments");
  std::string help;
  for (const std::string& row : pages.shown[1]) help += row + "\n";
  EXPECT_NE(help.find("Keys of the Command Check"), std::string::npos) << help;
  EXPECT_NE(help.find("PgUp, PgDn       scroll one page"), std::string::npos) << help;
  EXPECT_EQ(pages.shown[2], rows);
}

}  // namespace
}  // namespace korvane::test
