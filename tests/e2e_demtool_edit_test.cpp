// A terminal session of the built editor and the built korvane-dem edit
// with the same steps: the two saves are the same bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_script.h"
#include "support/demtool_run.h"

namespace korvane::test {
namespace {

using EditSession = SampleDirectory;

TEST_F(EditSession, ToolSavesTheBytesOfTheEditorsTerminalSession) {
  {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "edit_circuit.keys"));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  const std::string saved = ReadBytes(File("CIRC2.DEM"));
  ASSERT_EQ(ReadBytes(File("fs4.dem")), saved);
  std::filesystem::rename(File("fs4.dem"), File("editor-fs4.dem"));

  std::filesystem::create_directory(File("tool"));
  const ToolRun run = RunTool(dir.path(),
                              "edit CIRCUIT.DEM -o tool/CIRC2.DEM --comment '30=roll(left)' --comment '60=roll(off)'"
                              " --keys-of 5=70,80,12 --comment '8=gear up' --mark --translate --centre --startup");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes(File("tool/CIRC2.DEM")), saved);
  EXPECT_EQ(ReadBytes(File("tool/fs4.dem")), saved);
}

// Bare file names are found in the working directory, and the MACRO list
// beside the input in any letter case, as the editor finds it.
TEST_F(EditSession, BareNamesAndAMacroListInLowerCase) {
  std::filesystem::rename(File("KORVANE.KEY"), File("korvane.key"));
  const ToolRun with = RunTool(dir.path(), "edit CLIMB.DEM -o WITH.DEM --comment '5=gear up' --translate");
  EXPECT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.err, "");
  std::filesystem::remove(File("korvane.key"));
  const ToolRun without = RunTool(dir.path(), "edit CLIMB.DEM -o WITHOUT.DEM --comment '5=gear up' --translate");
  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(without.err, "korvane-dem: note: no KORVANE.KEY: translating without MACRO commands\n");
  // With the list, "gear up" became key codes; without it, it stays a comment.
  EXPECT_EQ(ReadBytes(File("WITH.DEM")).find("gear up"), std::string::npos);
  EXPECT_NE(ReadBytes(File("WITHOUT.DEM")).find("gear up"), std::string::npos);
}

// The editor's history written by W replays through korvane-dem edit
// --steps to the editor's own save.
TEST_F(EditSession, TheStepsTheHistoryWritesReplayToTheEditorsSave) {
  {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "history_climb.keys"));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  EXPECT_EQ(ReadBytes(File("CLIMB.STP")),
            "# The changes made to CLIMB.DEM: korvane-dem edit CLIMB.DEM -o OUT.DEM --steps CLIMB.STP\n"
            "--import CLIMB.BRD\n--keys-of 8=70,80\n");
  const ToolRun run = RunTool(dir.path(), "edit CLIMB.DEM -o TOOL.DEM --steps CLIMB.STP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(File("TOOL.DEM")), ReadBytes(File("HIST.DEM")));
}

}  // namespace
}  // namespace korvane::test
