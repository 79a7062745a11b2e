// The comment list import: the list name from the demo or "universe.brd",
// the field rules of the list, the not-found warning and the failures that
// end the run.
#include "editor/frames/list_import.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// A list file of records, one line each, ended by CR LF.
std::string ListFile(std::initializer_list<std::string> lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

// RACE.DEM of 50 frames loaded, frames 5 and 9 with comments of their own.
struct RaceLoaded : TestProgram {
  RaceLoaded() {
    FillStore(p.store, 50);
    Change(p.store).Comment(5) = "old five";
    Change(p.store).Comment(9) = "old nine";
  }
};

TEST(ImportCommentList, IReadsTheListNamedAfterTheDemo) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"1,spin(right)", "40,\"turn, then climb\"", "0,nothing", "-1,end",
                                    "2,after the end"}));
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "spin(right)");
  EXPECT_EQ(t.p.store.FrameComment(40), "turn, then climb");
  EXPECT_EQ(t.p.store.FrameComment(2), "");
  EXPECT_EQ(t.p.store.FrameComment(5), "old five");  // frames not listed keep their comments
  EXPECT_TRUE(t.p.store.UntranslatedChanges());
  EXPECT_EQ(t.p.shell.CommentListName, "RACE.BRD");
  EXPECT_EQ(t.p.store.DemoName(), "RACE.DEM");
  EXPECT_EQ(t.console.updates, 2);  // one progress line per stored record
  EXPECT_EQ(t.p.shell.ModuleName, "PrintFrame module");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.p.screen.At(12, 30).bg, 7);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"RACE.BRD"});
}

TEST(ImportCommentList, TabReadsUniverseBrdWhateverDemoIsLoaded) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"1,race", "-1,"}));
  t.WriteFile("universe.brd", ListFile({"1,universe", "-1,"}));
  ImportCommentList(t.p, CommentList::Shared);
  EXPECT_EQ(t.p.store.FrameComment(1), "universe");
  EXPECT_EQ(t.p.shell.CommentListName, "UNIVERSE.BRD");
}

TEST(ImportCommentList, FieldRulesOfTheList) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"5,", "   7  ,   a  ", "7,b", "9,\"q, \"\"r\"", "1,x,2,y",
                                    "3,\"" + std::string(100, 'L') + "\"", "2000,past the demo",
                                    "10,\x01\xC8", "-3, ignored", "4,never"}));
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(5), "");  // "5," clears the comment
  EXPECT_EQ(t.p.store.FrameComment(7), "b");  // the last of two records wins
  EXPECT_EQ(t.p.store.FrameComment(9), "q, ");
  EXPECT_EQ(t.p.store.FrameComment(1), "x");  // a comma also ends a record
  EXPECT_EQ(t.p.store.FrameComment(2), "y");
  EXPECT_EQ(t.p.store.FrameComment(3), std::string(100, 'L'));  // no length limit here
  EXPECT_EQ(t.p.store.FrameComment(2000), "past the demo");
  EXPECT_EQ(t.p.store.FrameComment(10), "\x01\xC8");
  EXPECT_EQ(t.p.store.FrameComment(4), "");
}

// A record for frame 0 is read and passed over wherever it stands: the
// records after it are imported, and the list still needs its end.
TEST(ImportCommentList, AFrameZeroRecordInTheMiddleIsPassedOver) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"1,a", "0,zero", "2,b", "0,", "9,c", "-1,end"}));
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "a");
  EXPECT_EQ(t.p.store.FrameComment(2), "b");
  EXPECT_EQ(t.p.store.FrameComment(9), "c");
  EXPECT_EQ(t.p.store.FrameComment(5), "old five");
  EXPECT_EQ(t.console.updates, 3);

  RaceLoaded unended;
  unended.WriteFile("RACE.BRD", ListFile({"1,a", "0,zero", "2,b"}));
  EXPECT_EQ(ErrorCodeOf([&] { ImportCommentList(unended.p, CommentList::Own); }), 62);
}

TEST(ImportCommentList, AListOfOnlyItsEndStillCountsAsAChange) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"-1,x"}));
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(5), "old five");
  EXPECT_TRUE(t.p.store.UntranslatedChanges());
  EXPECT_EQ(t.console.updates, 0);
}

TEST(ImportCommentList, AMissingOrEmptyListIsReportedAsNotFound) {
  for (bool empty : {false, true}) {
    RaceLoaded t;
    if (empty) t.WriteFile("race.brd", "");
    t.Type("x ");
    ImportCommentList(t.p, CommentList::Own);
    EXPECT_FALSE(t.p.store.UntranslatedChanges());
    EXPECT_EQ(t.p.store.FrameComment(5), "old five");
    EXPECT_EQ(t.DirectoryNames(), empty ? std::vector<std::string>{"race.brd"} : std::vector<std::string>{})
        << "an empty list stays";
    EXPECT_EQ(t.speaker.tones.front(), std::make_pair(2000.0, 0.5));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(t.p.screen.Background(), 7);
  }
}

TEST(ImportCommentList, TheWarningNamesTheListAndWaitsForTheSpaceBar) {
  RaceLoaded t;
  EXPECT_THROW(ImportCommentList(t.p, CommentList::Shared), ScriptRanDry);
  EXPECT_EQ(t.Text(18, 10, 10), " WARNING! ");
  EXPECT_EQ(t.Text(20, 26, 24), " UNIVERSE.BRD not found ");
  EXPECT_EQ(t.Text(22, 41, 25), " Spacebar to continue... ");
}

TEST(ImportCommentList, TheListNameIsKeptBetweenImports) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"1,race", "-1,"}));
  t.WriteFile("UNIVERSE.BRD", ListFile({"1,universe", "-1,"}));
  ImportCommentList(t.p, CommentList::Own);
  t.p.store = FrameStore();
  FillStore(t.p.store, 3, "NODOT");  // a demo name without a dot leaves the last list name
  ImportCommentList(t.p, CommentList::Shared);
  EXPECT_EQ(t.p.store.FrameComment(1), "universe");
  Change(t.p.store).Comment(1).clear();
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "universe");
  t.p.store = FrameStore();
  FillStore(t.p.store, 3, "RACE.DEM");
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "race");
}

TEST(ImportCommentList, FaultsInTheListEndTheRun) {
  struct Case {
    std::string file;
    int code;
  };
  const Case cases[] = {
      {ListFile({"2001,too far", "-1,"}), 9},
      {ListFile({"40000,too big", "-1,"}), 6},
      {ListFile({"-40000,too small"}), 6},
      {ListFile({"1,a", "2,b"}), 62},  // no terminating record
      {ListFile({"1,a", "-1"}), 62},   // the terminating record lacks its comment
      {ListFile({"1,a", "", "  "}), 62},  // empty lines are no terminating record
  };
  for (const Case& c : cases) {
    RaceLoaded t;
    t.WriteFile("RACE.BRD", c.file);
    EXPECT_EQ(ErrorCodeOf([&] { ImportCommentList(t.p, CommentList::Own); }), c.code) << c.file;
  }
}

// The empty comment after the last comma is there, even with no line end
// after it, and lines may end in LF alone.
TEST(ImportCommentList, ListEndingInACommaAndLinuxLineEnds) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", "1,a\n5,\n-1,");
  Change(t.p.store).Comment(5) = "old";
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "a");
  EXPECT_EQ(t.p.store.FrameComment(5), "");
}

TEST(ImportCommentList, LinesThatHoldNothingBetweenRecordsArePassedOver) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"", "1,a", "", "   ", "\t", "2,b", "5,", "", "3,\"c\"", "", "-1,end"}));
  Change(t.p.store).Comment(5) = "old";
  ImportCommentList(t.p, CommentList::Own);
  EXPECT_EQ(t.p.store.FrameComment(1), "a");
  EXPECT_EQ(t.p.store.FrameComment(2), "b");
  EXPECT_EQ(t.p.store.FrameComment(3), "c");
  EXPECT_EQ(t.p.store.FrameComment(5), "");  // "5," still clears frame 5
  EXPECT_EQ(t.p.store.FrameComment(9), "old nine");
  EXPECT_EQ(t.console.updates, 4);
}

TEST(ImportCommentList, AFailureLeavesTheLastProgressLineOnScreen) {
  RaceLoaded t;
  t.WriteFile("RACE.BRD", ListFile({"7,a", "2001,b"}));
  EXPECT_EQ(ErrorCodeOf([&] { ImportCommentList(t.p, CommentList::Own); }), 9);
  EXPECT_EQ(t.Text(10, 6, 25), " Importing RACE.BRD list ");
  EXPECT_EQ(t.Text(12, 28, 13), " Frame #:  7 ");
  EXPECT_EQ(t.p.store.FrameComment(7), "a");
}

}  // namespace
}  // namespace korvane::test
