// File access: case-insensitive names, raw reads and the atomic replace.
#include "platform/files.h"
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(Files, AFailureNamesTheFileItConcerns) {
  TestProgram t;
  const auto fileOf = [](auto&& step) {
    try {
      step();
    } catch (const ErrorCode& error) {
      return error.file();
    }
    return std::string("no failure");
  };
  EXPECT_EQ(fileOf([&] { t.p.files.Length("none.dem"); }), "none.dem");
  EXPECT_EQ(fileOf([&] { t.p.files.ReadAll("KORVANE.KEY"); }), "KORVANE.KEY");
  EXPECT_EQ(fileOf([&] { t.p.files.ReadFirst("A.MOD", 10); }), "A.MOD");
  EXPECT_EQ(fileOf([&] { t.p.files.List("*.dem"); }), "*.dem");
  EXPECT_EQ(fileOf([&] { AtomicFile file(t.p.files, "no such directory/OUT.DEM"); }), "OUT.DEM");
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
