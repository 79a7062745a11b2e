// A terminal session of the built editor and the built korvane-dem edit
// with the same steps: the two saves are the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "e2e_script.h"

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
  const std::string command = "cd '" + dir.path().string() + "' && '" KORVANE_DEM_BINARY
                              "' edit CIRCUIT.DEM -o tool/CIRC2.DEM --comment '30=roll(left)'"
                              " --comment '60=roll(off)' --keys-of 5=70,80,12 --comment '8=gear up'"
                              " --mark --translate --centre --startup 2>tool.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(File("tool.err"));
  EXPECT_EQ(ReadBytes(File("tool.err")), "");
  EXPECT_EQ(ReadBytes(File("tool/CIRC2.DEM")), saved);
  EXPECT_EQ(ReadBytes(File("tool/fs4.dem")), saved);
}

// Bare file names are found in the working directory, and the MACRO list
// beside the input in any letter case, as the editor finds it.
TEST_F(EditSession, BareNamesAndAMacroListInLowerCase) {
  std::filesystem::rename(File("KORVANE.KEY"), File("korvane.key"));
  const auto run = [&](const std::string& args) {
    const std::string command =
        "cd '" + dir.path().string() + "' && '" KORVANE_DEM_BINARY "' edit CLIMB.DEM " + args + " 2>tool.err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("-o WITH.DEM --comment '5=gear up' --translate"), 0) << ReadBytes(File("tool.err"));
  EXPECT_EQ(ReadBytes(File("tool.err")), "");
  std::filesystem::remove(File("korvane.key"));
  EXPECT_EQ(run("-o WITHOUT.DEM --comment '5=gear up' --translate"), 0);
  EXPECT_EQ(ReadBytes(File("tool.err")),
            "korvane-dem: note: no KORVANE.KEY: translating without MACRO commands\n");
  // With the list, "gear up" became key codes; without it, it stays a comment.
  EXPECT_EQ(ReadBytes(File("WITH.DEM")).find("gear up"), std::string::npos);
  EXPECT_NE(ReadBytes(File("WITHOUT.DEM")).find("gear up"), std::string::npos);
}

}  // namespace
}  // namespace korvane::test
