// CheckFile and CheckExt in a temporary directory.
#include "editor/shell/name_checks.h"
#include "support/test_program.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace korvane::test {
namespace {

TEST(CheckFile, TableOfNames) {
  struct Case {
    const char* typed;
    int result;
    const char* after;
  };
  const Case cases[] = {
      {"trip.xyz", 0, "TRIP.DEM"}, {"trip", 0, "TRIP.DEM"},   {"Trip.DEM", 0, "TRIP.DEM"},
      {"empty", 1, "EMPTY.DEM"},   {"missing", 1, "MISSING.DEM"}, {"", 10, ""},
      {"abcdefgh", 1, "ABCDEFGH.DEM"}, {"abcdefghi", 100, "abcdefghi"}, {"abcdefgh*", 1100, "abcdefgh*"},
      {"MY DEMO", 0, "MY DEMO.DEM"}, {"C:TRIP", 1000, "C:TRIP"},    {"../x", 10, ""},
      {"a/b", 1000, "a/b"},          {".dem", 10, ""},
  };
  TestProgram t;
  for (const Case& c : cases) {
    t.WriteFile("trip.dem", "x");
    t.WriteFile("MY DEMO.DEM", "x");
    t.WriteFile("EMPTY.DEM", "");
    std::string name = c.typed;
    EXPECT_EQ(CheckFile(t.p, name, "dem"), c.result) << c.typed;
    EXPECT_EQ(name, c.after) << c.typed;
    EXPECT_EQ(t.p.shell.ModuleName, "CheckFile% module");
  }
}

// The check only looks: the user's empty file stays, and a missing one is
// not created.
TEST(CheckFile, EmptyFileStaysAndAMissingOneIsNotCreated) {
  TestProgram t;
  t.WriteFile("EMPTY.BRD", "");
  std::string empty = "empty", missing = "missing";
  EXPECT_EQ(CheckFile(t.p, empty, "brd"), 1);
  EXPECT_EQ(CheckFile(t.p, missing, "brd"), 1);
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"EMPTY.BRD"});
}

// A name that is not a regular file (a directory, a FIFO, a link to a
// device) is no demo or list to read or replace: refused with 75.
TEST(CheckFile, NameThatIsNoRegularFileIsRefused) {
  TestProgram t;
  std::filesystem::create_directory(t.dir.path() / "DIR.DEM");
  mkfifo((t.dir.path() / "FIFO.DEM").c_str(), 0666);
  std::filesystem::create_symlink("/dev/zero", t.dir.path() / "ZERO.DEM");
  for (const char* typed : {"dir", "fifo", "zero"}) {
    std::string name = typed;
    EXPECT_EQ(ErrorCodeOf([&] { CheckFile(t.p, name, "dem"); }), 75) << typed;
  }
}

// As root, the check runs as nobody, for whom the directory is read-only.
TEST(CheckFile, WorksInAReadOnlyDirectory) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", "x");
  chmod(t.dir.path().c_str(), 0555);
  std::string trip = "trip", missing = "other";
  EXPECT_EQ(AsUnprivileged([&] { return CheckFile(t.p, trip, "dem"); }), 0);
  EXPECT_EQ(AsUnprivileged([&] { return CheckFile(t.p, missing, "dem"); }), 1);
  chmod(t.dir.path().c_str(), 0755);
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"TRIP.DEM"});
}

TEST(CheckExt, TextAfterTheFirstDot) {
  TestProgram t;
  const std::pair<const char*, const char*> cases[] = {
      {"demo.mod", "MOD"}, {"DEMO", ""}, {"a.b.c", "B.C"}, {"abc.", ""}};
  for (const auto& [name, ext] : cases) EXPECT_EQ(CheckExt(t.p, name), ext) << name;
  EXPECT_EQ(t.p.shell.ModuleName, "CheckExt$ module");
}

}  // namespace
}  // namespace korvane::test
