// File access: case-insensitive names, raw reads and the atomic replace,
// and files of any kind by their paths and descriptors.
#include "platform/files.h"
#include "support/file_bytes.h"
#include "support/test_program.h"
#include "support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#include <filesystem>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

TEST(Files, NamesAnswerInAnyLetterCase) {
  TestProgram t;
  t.WriteFile("trip.dem", "abc");
  EXPECT_TRUE(t.p.files.Exists("TRIP.DEM"));
  EXPECT_EQ(t.p.files.Resolve("TRIP.DEM"), "trip.dem");
  EXPECT_EQ(t.p.files.Resolve("NEW.DEM"), "NEW.DEM");
  EXPECT_EQ(t.p.files.Length("Trip.Dem"), 3);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Length("none.dem"); }), 53);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadAll("none.dem", 100); }), 53);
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
  InputFile in = t.p.files.Open("trip.dem");
  t.WriteFile("NEW.DEM", "a longer file of another run");
  std::filesystem::rename(t.dir.path() / "NEW.DEM", t.dir.path() / "TRIP.DEM");
  EXPECT_EQ(in.Length(), 10);
  std::string bytes(40, '\0');
  bytes.resize(in.Read(bytes.data(), 6));
  EXPECT_EQ(bytes, "first ");
  EXPECT_EQ(in.Read(40), "file");
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Open("none.dem"); }), 53);
}

TEST(Files, ReadFirstGivesAtMostTheFirstBytes) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", "0123456789");
  EXPECT_EQ(t.p.files.ReadFirst("TRIP.DEM", 4).Data(), "0123");
  EXPECT_EQ(t.p.files.ReadFirst("TRIP.DEM", 100).Data(), "0123456789");
  EXPECT_EQ(t.p.files.ReadFirst("TRIP.DEM", -1).Length(), 0);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadFirst("none.dem", 4); }), 53);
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
  EXPECT_EQ(fileOf([&] { t.p.files.ReadAll("KORVANE.KEY", 100); }), "KORVANE.KEY");
  EXPECT_EQ(fileOf([&] { t.p.files.ReadFirst("A.MOD", 10); }), "A.MOD");
  EXPECT_EQ(fileOf([&] { t.p.files.List("*.dem"); }), "*.dem");
  std::filesystem::create_directory(t.dir.path() / "OUT.DEM");
  EXPECT_EQ(fileOf([&] { AtomicFile file(t.p.files, "out.dem"); }), "OUT.DEM");
}

TEST(Files, BytesPastTheEndReadAsZero) {
  Bytes bytes(std::string("\x8A\x01", 2));
  EXPECT_EQ(bytes.At(1), 0x8A);
  EXPECT_EQ(bytes.At(3), 0);
  EXPECT_EQ(bytes.At(0), 0);
  EXPECT_EQ(bytes.Read(2, 3), std::string("\x01\0\0", 3));
}

// A window inside the bytes views them; one that reaches past either end
// reads its zeros into the padded text.
TEST(Files, AWindowShowsWhatAReadGives) {
  const Bytes bytes(std::string("\x8A\x01\x02\x03", 4));
  const std::pair<std::int64_t, std::size_t> windows[] = {{1, 4}, {2, 2}, {4, 1}, {3, 4}, {0, 3}, {-2, 8}, {5, 2}};
  for (const auto& [position, count] : windows) {
    std::string padded = "left over";
    EXPECT_EQ(bytes.Window(position, count, padded), bytes.Read(position, count)) << position << " " << count;
  }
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

// Root writes into any directory, so as root the check runs as nobody.
TEST(AtomicFile, ReadOnlyDirectoryFailsWith70) {
  TestProgram t;
  chmod(t.dir.path().c_str(), 0555);
  EXPECT_EQ(AsUnprivileged([&] { return ErrorCodeOf([&] { AtomicFile file(t.p.files, "OUT.DEM"); }); }), 70);
  chmod(t.dir.path().c_str(), 0755);
  EXPECT_TRUE(t.DirectoryNames().empty());
}

// A target that is not a regular file, or that nobody may write, is refused
// before anything is written: the old entry stays and no temporary is left.
TEST(AtomicFile, TargetsThatMayNotBeReplacedAreRefusedAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    int code;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& target) { fs::create_directory(target); }, 75},
      {"a FIFO", [](const fs::path& target) { mkfifo(target.c_str(), 0666); }, 75},
      {"a link to a regular file",
       [](const fs::path& target) {
         WriteBytes(target.parent_path() / "real.dem", "real");
         fs::create_symlink("real.dem", target);
       },
       75},
      {"a link to a device", [](const fs::path& target) { fs::create_symlink("/dev/null", target); }, 75},
      {"a write-protected file",
       [](const fs::path& target) {
         WriteBytes(target, "old");
         chmod(target.c_str(), 0444);
       },
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    c.make(t.dir.path() / "OUT.DEM");
    const std::vector<std::string> before = t.DirectoryNames();
    EXPECT_EQ(ErrorCodeOf([&] { AtomicFile file(t.p.files, "out.dem"); }), c.code);
    EXPECT_EQ(t.DirectoryNames(), before);
  }
  // A file the process may not write is locked as well.
  TestProgram t;
  t.WriteFile("OUT.DEM", "old");
  chmod((t.dir.path() / "OUT.DEM").c_str(), 0644);
  chmod(t.dir.path().c_str(), 0777);
  EXPECT_EQ(AsUnprivileged([&] { return ErrorCodeOf([&] { AtomicFile file(t.p.files, "OUT.DEM"); }); }), 70);
  // So is another user's file in a directory where only owners may remove
  // their files, even when everyone may write it.
  if (geteuid() == 0) {
    chmod((t.dir.path() / "OUT.DEM").c_str(), 0666);
    chmod(t.dir.path().c_str(), 01777);
    EXPECT_EQ(AsUnprivileged([&] { return ErrorCodeOf([&] { AtomicFile file(t.p.files, "OUT.DEM"); }); }), 70);
  }
  EXPECT_EQ(t.ReadFile("OUT.DEM"), "old");
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"OUT.DEM"});
}

// The target is looked at again before the rename: one that became a
// directory meanwhile is refused, and the temporary goes.
TEST(AtomicFile, TargetChangedBeforeTheRenameIsRefused) {
  TestProgram t;
  AtomicFile file(t.p.files, "OUT.DEM");
  file.Write("new");
  fs::create_directory(t.dir.path() / "OUT.DEM");
  EXPECT_EQ(ErrorCodeOf([&] { file.Commit(); }), 75);
  EXPECT_EQ(t.DirectoryNames(), std::vector<std::string>{"OUT.DEM"});
}

TEST(AtomicFile, ReplacedFileKeepsItsBitsOwnerAndGroup) {
  for (mode_t bits : {0600, 0640, 0604, 0200}) {
    SCOPED_TRACE(bits);
    TestProgram t;
    const fs::path target = t.dir.path() / "OUT.DEM";
    t.WriteFile("OUT.DEM", "old");
    chmod(target.c_str(), bits);
    AtomicFile file(t.p.files, "OUT.DEM");
    file.Write("new");
    file.Commit();
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, bits);
    EXPECT_EQ(t.ReadFile("OUT.DEM"), "new");
  }
  // Only root may give a file to another user; then the owner stays too.
  const passwd* nobody = getpwnam(UnprivilegedUser);
  const group* nogroup = getgrnam(UnprivilegedGroup);
  if (geteuid() != 0 || !nobody || !nogroup) return;
  TestProgram t;
  const fs::path target = t.dir.path() / "OUT.DEM";
  t.WriteFile("OUT.DEM", "old");
  ASSERT_EQ(chown(target.c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
  AtomicFile file(t.p.files, "OUT.DEM");
  file.Write("new");
  file.Commit();
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, nobody->pw_uid);
  EXPECT_EQ(status.st_gid, nogroup->gr_gid);
}

// The set-user, set-group and sticky bits stay with a replaced file: when
// its owner replaces it, also without the privilege that keeps them through
// a write (as root, the check runs as nobody), and when root replaces
// another user's file, whose change of owner clears them.
TEST(AtomicFile, ReplacedFileKeepsItsSetIdAndStickyBits) {
  const passwd* nobody = getpwnam(UnprivilegedUser);
  const group* nogroup = getgrnam(UnprivilegedGroup);
  const bool root = geteuid() == 0 && nobody && nogroup;
  enum class Writer { Owner, UnprivilegedOwner, RootForAnother };
  const char* const writerNames[] = {"its owner", "its owner without privileges", "root, for another user"};
  for (Writer writer : {Writer::Owner, Writer::UnprivilegedOwner, Writer::RootForAnother}) {
    if (writer != Writer::Owner && !root) continue;  // any other user is an owner without privileges
    for (mode_t bits : {04755, 02750, 01644, 06711, 07777}) {
      SCOPED_TRACE(testing::Message() << std::oct << bits << " replaced by " << writerNames[static_cast<int>(writer)]);
      TestProgram t;
      const fs::path target = t.dir.path() / "OUT.DEM";
      t.WriteFile("OUT.DEM", "old");
      if (writer != Writer::Owner) {
        ASSERT_EQ(chown(target.c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
        chmod(t.dir.path().c_str(), 0777);
      }
      ASSERT_EQ(chmod(target.c_str(), bits), 0);
      struct stat status {};
      ASSERT_EQ(stat(target.c_str(), &status), 0);
      ASSERT_EQ(status.st_mode & 07777, bits) << "the file system keeps the bits";
      const auto replace = [&] {
        return ErrorCodeOf([&] {
          AtomicFile file(t.p.files, "OUT.DEM");
          file.Write("new");
          file.Commit();
        });
      };
      EXPECT_EQ(writer == Writer::UnprivilegedOwner ? AsUnprivileged(replace) : replace(), 0);
      ASSERT_EQ(stat(target.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, bits) << "the replaced file has " << std::oct << (status.st_mode & 07777);
      EXPECT_EQ(t.ReadFile("OUT.DEM"), "new");
    }
  }
}

// Inputs must be regular files, opened without blocking: a FIFO or a link
// to an endless device is refused at once instead of read for ever.
TEST(Files, InputsThatAreNoRegularFileAreRefused) {
  TestProgram t;
  mkfifo((t.dir.path() / "FIFO.KEY").c_str(), 0666);
  fs::create_symlink("/dev/zero", t.dir.path() / "ZERO.KEY");
  fs::create_directory(t.dir.path() / "DIR.KEY");
  t.WriteFile("real.dem", "abc");
  fs::create_symlink("real.dem", t.dir.path() / "LINK.DEM");
  for (const char* name : {"fifo.key", "zero.key", "dir.key"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Exists(name); }), 75);
    EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Length(name); }), 75);
    EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadAll(name, 100); }), 75);
    EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadFirst(name, 100); }), 75);
    EXPECT_EQ(ErrorCodeOf([&] { t.p.files.Open(name); }), 75);
  }
  // A link to a regular file in the directory reads as that file.
  EXPECT_TRUE(t.p.files.Exists("LINK.DEM"));
  EXPECT_EQ(t.p.files.ReadAll("link.dem", 3).Data(), "abc");
}

TEST(Files, ListFilesAreReadUpToTheirLimit) {
  TestProgram t;
  t.WriteFile("LIST.BRD", std::string(1000, 'x'));
  EXPECT_EQ(t.p.files.ReadAll("LIST.BRD", 1000).Length(), 1000);
  EXPECT_EQ(ErrorCodeOf([&] { t.p.files.ReadAll("LIST.BRD", 999); }), 7);
  EXPECT_EQ(t.p.files.ReadFirst("LIST.BRD", 10).Data(), std::string(10, 'x'));
  InputFile in = t.p.files.Open("list.brd");
  EXPECT_EQ(in.Length(), 1000);
  EXPECT_EQ(in.Read(600).size(), 600u);
  EXPECT_EQ(in.Read(600).size(), 400u);
  EXPECT_EQ(in.Read(600), "");
}

// Every operation goes through the directory opened at start: after the
// directory is moved, reads, listings and replaced files are all in it, and
// a new directory under the old name stays empty.
TEST(Files, DirectoryMovedDuringARunMovesNothing) {
  TempDir parent;
  const fs::path before = parent.path() / "demos", after = parent.path() / "moved";
  fs::create_directory(before);
  WriteBytes(before / "TRIP.DEM", "trip");
  const Files files(before);
  fs::rename(before, after);
  fs::create_directory(before);
  EXPECT_EQ(files.ReadAll("trip.dem", 100).Data(), "trip");
  AtomicFile out(files, "OUT.DEM");
  out.Write("out");
  out.Commit();
  const Listing listing = files.List("*.dem");
  EXPECT_EQ(listing.directory, fs::canonical(after).string());
  EXPECT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(ReadBytes(after / "OUT.DEM"), "out");
  EXPECT_TRUE(fs::is_empty(before));
}

// A directory that may be searched but not read still gives its files by
// their exact names; only a listing needs to read it.
TEST(Files, DirectoryThatMayOnlyBeSearched) {
  TestProgram t;
  t.WriteFile("TRIP.DEM", "trip");
  chmod((t.dir.path() / "TRIP.DEM").c_str(), 0644);
  chmod(t.dir.path().c_str(), 0311);
  EXPECT_EQ(AsUnprivileged([&] {
              const Files files(t.dir.path());
              return static_cast<int>(files.ReadAll("TRIP.DEM", 100).Length()) +
                     ErrorCodeOf([&] { files.List("*.dem"); });
            }),
            4 + 70);
  chmod(t.dir.path().c_str(), 0755);
}

// Only temporaries of the atomic write's own pattern whose process no longer
// runs are removed; one still being written stays and can be finished.
TEST(Files, StaleTemporariesAreRemoved) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string stale = ".OLD.DEM." + std::to_string(dead) + "-123.tmp";
  const std::string alive = ".OLD.DEM." + std::to_string(getpid()) + "-124.tmp";
  TestProgram t;
  for (const std::string& name : {stale, alive, std::string(".OLD.DEM.123456.tmp"), std::string(".hidden"),
                                  "OLD.DEM." + std::to_string(dead) + "-1.tmp", ".." + std::to_string(dead) + "-1.tmp",
                                  ".OLD.DEM." + std::to_string(dead) + "-x.tmp"})
    t.WriteFile(name, "left");
  fs::create_directory(t.dir.path() / (".DIR.DEM." + std::to_string(dead) + "-1.tmp"));
  std::vector<std::string> kept = t.DirectoryNames();
  kept.erase(std::find(kept.begin(), kept.end(), stale));
  AtomicFile writing(t.p.files, "NEW.DEM");
  writing.Write("new");
  t.p.files.RemoveStaleTemporaries();
  writing.Commit();
  kept.push_back("NEW.DEM");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(t.DirectoryNames(), kept);
}

// What a path names, its links followed; a FIFO and a device are streams,
// read until a read finds nothing more.
TEST(PathFiles, InputsOfEveryKind) {
  TestProgram t;
  t.WriteFile("real.dem", "abcdef");
  fs::create_symlink("real.dem", t.dir.path() / "link.dem");
  fs::create_symlink("gone.dem", t.dir.path() / "dangling.dem");
  fs::create_symlink("/dev/zero", t.dir.path() / "zero.dem");
  fs::create_directory(t.dir.path() / "dir");
  ASSERT_EQ(mkfifo((t.dir.path() / "fifo").c_str(), 0600), 0);
  const struct {
    const char* name;
    PathKind kind;
  } kinds[] = {{"real.dem", PathKind::RegularFile}, {"link.dem", PathKind::RegularFile},
               {"dangling.dem", PathKind::Missing}, {"none.dem", PathKind::Missing},
               {"zero.dem", PathKind::Stream},      {"fifo", PathKind::Stream},
               {"dir", PathKind::Directory}};
  for (const auto& k : kinds) EXPECT_EQ(KindOf(t.dir.path() / k.name), k.kind) << k.name;
  EXPECT_EQ(LinkEnd(t.dir.path() / "dangling.dem"), t.dir.path() / "gone.dem");
  EXPECT_EQ(LinkEnd(t.dir.path() / "real.dem"), t.dir.path() / "real.dem");

  InputFile link = OpenInput(t.dir.path() / "link.dem");
  EXPECT_FALSE(link.IsStream());
  EXPECT_EQ(link.Length(), 6);
  EXPECT_EQ(link.Read(100), "abcdef");
  InputFile zero = OpenInput(t.dir.path() / "zero.dem");
  EXPECT_TRUE(zero.IsStream());
  EXPECT_EQ(zero.Read(5), std::string(5, '\0'));
  std::thread writer([&] { WriteBytes(t.dir.path() / "fifo", "through the fifo"); });
  InputFile fifo = OpenInput(t.dir.path() / "fifo");
  writer.join();
  EXPECT_TRUE(fifo.IsStream());
  EXPECT_EQ(fifo.Read(100), "through the fifo");
  EXPECT_EQ(fifo.Read(100), "");
  EXPECT_EQ(ErrorCodeOf([&] { OpenInput(t.dir.path() / "dir"); }), 75);
  EXPECT_EQ(ErrorCodeOf([&] { OpenInput(t.dir.path() / "dangling.dem"); }), 53);
}

// An open descriptor is read from where it stands, and stays open.
TEST(PathFiles, InputOnADescriptor) {
  TestProgram t;
  t.WriteFile("real.dem", "abcdef");
  const int file = open((t.dir.path() / "real.dem").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(lseek(file, 2, SEEK_SET), 2);
  {
    InputFile rest = InputOn(file);
    EXPECT_FALSE(rest.IsStream());
    EXPECT_EQ(rest.Length(), 4);
    EXPECT_EQ(rest.Read(100), "cdef");
  }
  EXPECT_EQ(fcntl(file, F_GETFD), FD_CLOEXEC);
  close(file);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "piped", 5), 5);
  close(ends[1]);
  InputFile piped = InputOn(ends[0]);
  close(ends[0]);
  EXPECT_TRUE(piped.IsStream());
  EXPECT_EQ(piped.Read(100), "piped");
}

// An output by its path: a file through a link is replaced where the link
// leads and the link stays; a device is written through and stays a device;
// a directory is no output. An open descriptor is written through and stays
// open.
TEST(PathFiles, OutputsOfEveryKind) {
  TestProgram t;
  fs::create_directory(t.dir.path() / "real");
  t.WriteFile("real/old.dem", "old");
  fs::create_symlink("real/old.dem", t.dir.path() / "link.dem");
  OutputFile linked(t.dir.path() / "link.dem");
  linked.Write("new");
  EXPECT_EQ(t.ReadFile("real/old.dem"), "old");
  linked.Commit();
  EXPECT_EQ(t.ReadFile("real/old.dem"), "new");
  EXPECT_TRUE(fs::is_symlink(t.dir.path() / "link.dem"));
  EXPECT_EQ(FilesIn(t.dir.path() / "real").size(), 1u);

  OutputFile nowhere(fs::path("/dev/null"));
  nowhere.Write("gone");
  nowhere.Commit();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  OutputFile full(fs::path("/dev/full"));
  EXPECT_EQ(ErrorCodeOf([&] { full.Write("x"); }), 61);
  EXPECT_EQ(ErrorCodeOf([&] { OutputFile(t.dir.path() / "real"); }), 75);

  const int file = open((t.dir.path() / "out.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  OutputFile through = OutputFile::On(file);
  EXPECT_FALSE(through.IsTerminal());
  through.Write("through");
  through.Commit();
  EXPECT_EQ(write(file, "!", 1), 1);
  close(file);
  EXPECT_EQ(t.ReadFile("out.txt"), "through!");
}

}  // namespace
}  // namespace korvane::test
