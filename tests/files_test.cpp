// File access: case-insensitive names, raw reads and the atomic replace.
#include "platform/files.h"
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace korvane::test {
namespace {

TEST(Files, NamesAnswerInAnyLetterCase) {
  TestProgram t;
  t.WriteFile("trip.dem", "abc");
  EXPECT_TRUE(t.p.files.Exists("TRIP.DEM"));
  EXPECT_EQ(t.p.files.Resolve("TRIP.DEM"), "trip.dem");
  EXPECT_EQ(t.p.files.Resolve("NEW.DEM"), "NEW.DEM");
  EXPECT_EQ(t.p.files.Length("Trip.Dem"), 3);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Length("none.dem"); }), 53);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadAll("none.dem"); }), 53);
}

TEST(Files, ALinkThatLoopsIsAFileErrorNotACrash) {
  TestProgram t;
  std::filesystem::create_symlink("LOOP.DEM", t.dir.path() / "LOOP.DEM");
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Exists("LOOP.DEM"); }), 75);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Length("loop.dem"); }), 75);
  EXPECT_FALSE(t.p.files.Exists("OTHER.DEM"));
}

// An input read through one handle: its length and bytes stay those of the
// file that was opened when the name is given to another file meanwhile, as
// a rebuild that renames a new file over the old one does.
TEST(Files, AnOpenInputKeepsTheFileItOpened) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", "first file");
  InputFile in(t.p.files, "trip.dem");
  t.WriteFile("NEW.DEM", "a longer file of another run");
  std::filesystem::rename(t.dir.path() / "NEW.DEM", t.dir.path() / "TRIP.DEM");
  EXPECT_EQ(in.Length(), 10);
  std::string bytes(40, '\0');
  bytes.resize(in.Read(bytes.data(), 6));
  EXPECT_EQ(bytes, "first ");
  bytes.resize(40);
  bytes.resize(in.Read(bytes.data(), 40));
  EXPECT_EQ(bytes, "file");
  EXPECT_EQ(ErrorCodeOf([&] { InputFile missing(t.p.files, "none.dem"); }), 53);
  std::filesystem::create_directory(t.dir.path() / "DIR.DEM");
  InputFile directory(t.p.files, "DIR.DEM");
  EXPECT_EQ(ErrorCodeOf([&] { directory.Length(); }), ErrorCodeOf([&] { t.p.files.Length("DIR.DEM"); }));
  EXPECT_NE(ErrorCodeOf([&] { directory.Length(); }), 0);
}

TEST(Files, ReadStartGivesTheFirstBytesAndTheWholeLength) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", "0123456789");
  const FileStart start = t.p.files.ReadStart("TRIP.DEM", 4);
  EXPECT_EQ(start.bytes.Data(), "0123");
  EXPECT_EQ(start.length, 10);
  EXPECT_EQ(t.p.files.ReadStart("TRIP.DEM", 100).bytes.Data(), "0123456789");
  EXPECT_EQ(t.p.files.ReadFirst("TRIP.DEM", -1).Length(), 0);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadStart("none.dem", 4); }), 53);
}

TEST(Files, BytesPastTheEndReadAsZero) {
  Bytes bytes(std::string("\x8A\x01", 2));
  EXPECT_EQ(bytes.At(1), 0x8A);
  EXPECT_EQ(bytes.At(3), 0);
  EXPECT_EQ(bytes.At(0), 0);
  EXPECT_EQ(bytes.Read(2, 3), std::string("\x01\0\0", 3));
}

TEST(Files, PatternsMatchInAnyLetterCase) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*.dem", "TRIP.DEM", true}, {"*.DEM", "trip.dem", true}, {"*.dem", "trip.demo", false},
      {"*.MOD", "a.mod", true},    {"t?ip.*", "TRIP.X", true},  {"*", "", true},
  };
  for (const auto& [pattern, name, match] : cases) EXPECT_EQ(MatchesPattern(pattern, name), match) << pattern << name;
}

TEST(AtomicFile, ReplacesOnlyOnCommitAndLeavesNoTemporary) {
  TestProgram t;
  t.WriteFile("out.dem", "old");
  {
    AtomicFile file(t.p.files, "OUT.DEM");
    file.Write("new bytes");
    EXPECT_EQ(t.ReadFile("out.dem"), "old");
  }
  EXPECT_EQ(t.ReadFile("out.dem"), "old");
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"out.dem"});
  AtomicFile file(t.p.files, "OUT.DEM");
  file.Write("new");
  file.Write(" bytes");
  file.Commit();
  EXPECT_EQ(t.ReadFile("out.dem"), "new bytes");
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"out.dem"});
}

// The output and the startup copy of a save are written side by side.
TEST(AtomicFile, TwoFilesWrittenAtOnceGetTheirOwnBytes) {
  TestProgram t;
  std::string expected;
  {
    AtomicFile output(t.p.files, "OUT.DEM"), startup(t.p.files, "fs4.dem");
    for (int i = 0; i < 40000; ++i) {
      const std::string chunk = std::to_string(i) + ",";
      output.Write(chunk);
      startup.Write(chunk);
      expected += chunk;
    }
    output.Commit();
    startup.Commit();
  }
  ASSERT_GT(expected.size(), 1u << 17);
  EXPECT_EQ(t.ReadFile("OUT.DEM"), expected);
  EXPECT_EQ(t.ReadFile("fs4.dem"), expected);
}

TEST(AtomicFile, ReadOnlyDirectoryFailsWith70) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TestProgram t;
  chmod(t.dir.path().c_str(), 0555);
  EXPECT_EQ(ErrorCodeOf([&] { AtomicFile file(t.p.files, "OUT.DEM"); }), 70);
  chmod(t.dir.path().c_str(), 0755);
}

}  // namespace
}  // namespace korvane::test
