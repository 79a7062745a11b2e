// Marking and unmarking: "#" and the frame number on frames without a
// comment, and the removal of every short comment that begins with "#".
#include "editor/shell/error_report.h"
#include "editor/shell/main_program.h"
#include "editor/translate/command_passes.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::test {
namespace {

// A demo whose frames carry the given comments, and keys that must survive.
void CommentedFrames(TestProgram& t, const std::vector<std::string>& comments) {
  StartStore(t.p.store, "TRIP.DEM");
  for (std::size_t i = 0; i < comments.size(); ++i) TakeFrame(t.p.store, "", "\x50");
  t.p.store.FinishLoad();
  // The comments are written after the load, through a change. Frames count from 1, so comments[0]
  // lands on frame 1.
  ChangeRecorder change(t.p.store);
  for (std::size_t i = 0; i < comments.size(); ++i) change.Comment(static_cast<int>(i) + 1) = comments[i];
}

std::vector<std::string> Comments(const TestProgram& t) {
  std::vector<std::string> comments;
  for (int f = 1; f <= t.p.store.FrameCount(); ++f) comments.push_back(t.p.store.FrameComment(f));
  return comments;
}

// The number is the frame's own place, not a count of marks: frame 3 becomes #3 though it is the
// second one marked. A mark is itself a comment, so a second pass finds no frame to fill.
TEST(Mark, FramesWithoutACommentGetTheirNumber) {
  TestProgram t;
  CommentedFrames(t, {"", "cut(from)", ""});
  Mark(t.p, MarkFlag::Mark);
  EXPECT_EQ(Comments(t), std::vector<std::string>({"#1", "cut(from)", "#3"}));
  Mark(t.p, MarkFlag::Mark);  // a second time changes nothing
  EXPECT_EQ(Comments(t), std::vector<std::string>({"#1", "cut(from)", "#3"}));
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(t.p.store.FrameKeys(f), "\x50");
}

// The mark #2000 has five characters, the longest here, and unmarking must still count it as
// short.
TEST(Mark, MarksAsFarAsFrame2000) {
  TestProgram t;
  CommentedFrames(t, std::vector<std::string>(2000));
  Mark(t.p, MarkFlag::Mark);
  EXPECT_EQ(t.p.store.FrameComment(125), "#125");
  EXPECT_EQ(t.p.store.FrameComment(2000), "#2000");
  Mark(t.p, MarkFlag::Unmark);
  EXPECT_EQ(Comments(t), std::vector<std::string>(2000));
}

TEST(Mark, UnmarkingRemovesEveryShortHashComment) {
  TestProgram t;
  // Five characters is the limit: #abcd goes, while #abcde with six stays. The # must come first,
  // so "a#1" and " #2" stay too.
  CommentedFrames(t, {"#1", "#", "#abc", "#abcd", "#abcde", "#12345", "cut(from)", "", "#7", "a#1", " #2"});
  Mark(t.p, MarkFlag::Unmark);
  EXPECT_EQ(Comments(t), std::vector<std::string>({"", "", "", "", "#abcde", "#12345", "cut(from)", "", "", "a#1",
                                                   " #2"}));
  for (int f = 1; f <= 11; ++f) EXPECT_EQ(t.p.store.FrameKeys(f), "\x50");
}

TEST(Mark, MarkingThenUnmarkingGivesBackTheComments) {
  TestProgram t;
  // The comment #abcdef is long enough to survive unmarking. A short one such as #7 among the
  // originals would be lost, and the round trip would fail.
  const std::vector<std::string> comments = {"", "hello", "", "#abcdef", ""};
  CommentedFrames(t, comments);
  Mark(t.p, MarkFlag::Mark);
  EXPECT_EQ(Comments(t), std::vector<std::string>({"#1", "hello", "#3", "#abcdef", "#5"}));
  Mark(t.p, MarkFlag::Unmark);
  EXPECT_EQ(Comments(t), comments);
}

TEST(Mark, ShowsProgressAndMemoryThenLeavesAClearScreen) {
  TestProgram t;
  CommentedFrames(t, {"", "", ""});
  t.clock.memory = 54321;
  std::vector<std::string> bands, memory;
  // Called at each screen update. The title must be there every time, and the three entries in
  // bands show one update per frame and none after the last.
  t.console.onUpdate = [&](const Screen& s) {
    EXPECT_EQ(s.RowText(10, 7, 22), "Marking TRIP.DEM");
    bands.push_back(s.RowText(12, 29, 39));
    memory.push_back(s.RowText(20));
  };
  Mark(t.p, MarkFlag::Mark);
  EXPECT_EQ(bands, std::vector<std::string>({" Frame:  1 ", " Frame:  2 ", " Frame:  3 "}));
  // Each frame's memory status is seen at the next frame's progress step.
  EXPECT_EQ(memory[0].find("54321"), std::string::npos);
  EXPECT_NE(memory[1].find(" 54321 "), std::string::npos);
  EXPECT_NE(memory[2].find(" 54321 "), std::string::npos);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
}

TEST(MainMenu, MarkKeyMarksAndCtrlUUnmarks) {
  TestProgram t;
  CommentedFrames(t, {"", "note", "#x"});
  t.Type("m");
  t.Key("\x15");  // Ctrl-U
  t.Type("qy");
  std::vector<std::vector<std::string>> passes;  // the comments at each status report
  t.console.onUpdate = [&](const Screen& s) {
    // The status box has the demo's name at column 7, where the marking screen has "Marking", so
    // the progress steps of a pass are not recorded.
    if (s.RowText(10, 7, 15) == "TRIP.DEM ") passes.push_back(Comments(t));
  };
  // Called directly, the menu lets the confirmed quit out as an exception; RunProgram hands the
  // same type back as a value.
  EXPECT_THROW(MainMenu(t.p), ProgramEnded);
  using Texts = std::vector<std::string>;
  // The three reports are those on entry, after m and after Ctrl-U. The comment #x was there
  // before marking, yet unmarking takes it as well.
  EXPECT_EQ(passes, std::vector<Texts>({Texts{"", "note", "#x"}, Texts{"#1", "note", "#x"}, Texts{"", "note", ""}}));
}

}  // namespace
}  // namespace korvane::test
