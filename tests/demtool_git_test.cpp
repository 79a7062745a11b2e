// Demos kept in git: with korvane-dem dump as the textconv driver that the
// README shows, git diff and git log -p show a demo's changes as text.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/demtool_run.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

namespace korvane::test {
namespace {

TEST(DemToolGit, DemoChangesShowAsTextInGitDiff) {
  const TemporaryDirectory dir;
  const std::filesystem::path repository = dir.path() / "flights";
  std::filesystem::create_directory(repository);
  WriteBytes(repository / "CLIMB.DEM", ReadBytes(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / "CLIMB.DEM"));
  // The setup of the README, in a repository of its own that no user or
  // system configuration reaches.
  const std::string git = "HOME=\"$PWD\" GIT_CONFIG_NOSYSTEM=1 git -c user.name=Pilot -c user.email=pilot@example.org";
  const ToolRun setup = RunInShell(
      repository, git + " init -q . && printf '*.dem diff=korvane\\n*.DEM diff=korvane\\n' >.gitattributes && " + git +
                      " config diff.korvane.textconv \"$KORVANE_DEM dump\" && " + git +
                      " add .gitattributes CLIMB.DEM && " + git + " commit -qm 'the climb'");
  ASSERT_EQ(setup.status, 0) << setup.err;
  const ToolRun edit = RunInShell(repository,
                                  "\"$KORVANE_DEM\" edit CLIMB.DEM -o ../NEW.DEM --comment '12=over the ridge é' && "
                                  "mv ../NEW.DEM CLIMB.DEM");
  ASSERT_EQ(edit.status, 0) << edit.err;

  const ToolRun diff = RunInShell(repository, git + " diff CLIMB.DEM");
  ASSERT_EQ(diff.status, 0) << diff.err;
  EXPECT_EQ(diff.out.find("Binary files"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("\n+frame 128 130 "), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find(": \"over the ridge \\x82\""), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("# frame 12 at "), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("; comment \"over the ridge é\"\n"), std::string::npos) << diff.out;

  const ToolRun commit = RunInShell(repository, git + " commit -qam 'a comment' && " + git + " log -p -1 CLIMB.DEM");
  ASSERT_EQ(commit.status, 0) << commit.err;
  EXPECT_NE(commit.out.find("a comment"), std::string::npos);
  EXPECT_NE(commit.out.find("; comment \"over the ridge é\"\n"), std::string::npos) << commit.out;
}

}  // namespace
}  // namespace korvane::test
