// Faults met by the built editor: a full disk and a read-only directory
// during a save, printers that cannot be written, save targets that may not
// be replaced, inputs that never end, a directory moved during a run, temporaries left by a
// killed run. Each run ends on the restored terminal with every old file
// as it was (or as the save replaced it, with its bits) and no temporary
// file left in the directory.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "e2e_script.h"
#include "support/unprivileged.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class Faults : public SampleDirectory {
 protected:
  // An older output and startup demo, which a failed save must leave alone.
  void AddOldOutputs() {
    WriteBytes(File("OLD.DEM"), ReadBytes(File("CIRCUIT.DEM")));
    WriteBytes(File("fs4.dem"), ReadBytes(File("CLIMB.DEM")));
  }

  void ExpectErrorReport(const SessionOptions& options, const std::string& script, const std::string& report,
                         const DirectoryFiles& filesAfter, const ScriptCalls& calls = {}) {
    TerminalSession session(options);
    ASSERT_TRUE(Replay(session, script, calls));
    ExpectEnded(session, 1, report);
    EXPECT_EQ(FilesIn(dir.path()), filesAfter);
  }

  mode_t Bits(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(stat(File(name).c_str(), &status), 0) << name;
    return status.st_mode & 07777;
  }
};

std::string SaveReport(int code) {
  return "Error code -  " + std::to_string(code) + "  in SaveDemo module from SAVE Menu( 83)";
}

TEST_F(Faults, FullDiskDuringASaveLeavesTheOldOutputAndStartupDemo) {
  AddOldOutputs();
  const DirectoryFiles before = FilesIn(dir.path());
  // No file may grow past 4096 bytes; the save needs about 6600, so a
  // write past the limit fails as on a full disk.
  SessionOptions options = Options();
  options.launcher = {"prlimit", "--fsize=4096"};
  ExpectErrorReport(options, "save_over_old.keys", "Error code -  61  in SaveDemo module from SAVE Menu( 83)",
                    before);
}

TEST_F(Faults, ReadOnlyDirectoryRefusesTheSave) {
  AddOldOutputs();
  const DirectoryFiles before = FilesIn(dir.path());
  SessionOptions options = Options();
  // Root writes into any directory, so as root the editor runs as nobody
  // in a directory that nobody may read but not write.
  if (geteuid() == 0) {
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    options.launcher = {"setpriv", "--reuid=" + std::string(UnprivilegedUser),
                        "--regid=" + std::string(UnprivilegedGroup), "--clear-groups"};
  } else {
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  }
  ExpectErrorReport(options, "save_over_old.keys", SaveReport(70), before);
}

TEST_F(Faults, PrinterThatCannotBeWritten) {
  struct Case {
    std::string printer;
    int code;
  };
  const Case cases[] = {
      {"/dev/full", 27},                                   // out of paper: no room to write
      {File("no such directory/printer").string(), 24},  // no printer answers
  };
  const DirectoryFiles before = FilesIn(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    SessionOptions options = Options();
    options.environment = {"KORVANE_PRINTER=" + c.printer};
    ExpectErrorReport(options, "print_macros.keys",
                      "Error code -  " + std::to_string(c.code) + "  in NoCRMenu$ module from Main Menu( 16)", before);
  }
}

// A private output and startup demo stay private, and keep their owner
// where the process may set it (as root: a file given to nobody).
TEST_F(Faults, ReplacedFilesKeepTheirBitsAndOwner) {
  AddOldOutputs();
  chmod(File("OLD.DEM").c_str(), 0600);
  chmod(File("fs4.dem").c_str(), 0640);
  const passwd* nobody = getpwnam(UnprivilegedUser);
  const bool root = geteuid() == 0 && nobody;
  if (root) {
    ASSERT_EQ(chown(File("OLD.DEM").c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
  }
  DirectoryFiles after = FilesIn(dir.path());
  {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "save_over_old.keys"));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  EXPECT_NE(ReadBytes(File("OLD.DEM")), after["OLD.DEM"]);
  after["OLD.DEM"] = after["fs4.dem"] = ReadBytes(File("OLD.DEM"));
  EXPECT_EQ(FilesIn(dir.path()), after);
  EXPECT_EQ(Bits("OLD.DEM"), 0600u);
  EXPECT_EQ(Bits("fs4.dem"), 0640u);
  struct stat status {};
  ASSERT_EQ(stat(File("OLD.DEM").c_str(), &status), 0);
  if (root) {
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
  }
}

// A write-protected output or startup demo is a locked file, and a startup
// demo that is a directory is no file to replace: the save is refused
// before anything is written.
TEST_F(Faults, TargetsThatMayNotBeReplacedRefuseTheSave) {
  AddOldOutputs();
  struct Case {
    const char* what;
    std::function<void()> make, undo;
    int code;
  };
  const Case cases[] = {
      {"write-protected output", [&] { chmod(File("OLD.DEM").c_str(), 0444); },
       [&] { chmod(File("OLD.DEM").c_str(), 0644); }, 70},
      {"write-protected startup demo", [&] { chmod(File("fs4.dem").c_str(), 0444); },
       [&] { chmod(File("fs4.dem").c_str(), 0644); }, 70},
      {"startup demo that is a directory",
       [&] {
         fs::rename(File("fs4.dem"), File("fs4.old"));
         fs::create_directory(File("fs4.dem"));
       },
       [&] {
         fs::remove(File("fs4.dem"));
         fs::rename(File("fs4.old"), File("fs4.dem"));
       },
       75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    ExpectErrorReport(Options(), "save_over_old.keys", SaveReport(c.code), FilesIn(dir.path()));
    c.undo();
  }
}

TEST_F(Faults, OutputNamedFs4WithTheStartupCopyIsOneFile) {
  const DirectoryFiles before = FilesIn(dir.path());
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "save_as_fs4.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
  DirectoryFiles after = before;
  after["fs4.dem"] = ReadBytes(File("fs4.dem"));
  EXPECT_EQ(FilesIn(dir.path()), after);
  EXPECT_EQ(after["fs4.dem"].substr(0, 528), ReadBytes(File("LANDING.DEM")).substr(0, 528));
}

// KORVANE.KEY linked to an endless device, or a FIFO nobody writes, is
// refused at start-up instead of read for ever; a list far longer than any
// real one is refused as out of memory.
TEST_F(Faults, KeyListThatIsNoListIsRefusedAtStartUp) {
  struct Case {
    const char* what;
    std::function<void()> make;
    int code;
  };
  const Case cases[] = {
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", File("KORVANE.KEY")); }, 75},
      {"a FIFO", [&] { mkfifo(File("KORVANE.KEY").c_str(), 0666); }, 75},
      {"17 MiB of list", [&] { WriteBytes(File("KORVANE.KEY"), std::string(17 << 20, ' ')); }, 7},
  };
  const std::string keyList = ReadBytes(File("KORVANE.KEY"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(File("KORVANE.KEY"));
    c.make();
    TerminalSession session(Options());
    ExpectEnded(session, 1, "Error code -  " + std::to_string(c.code) + "  in Main module from ()");
  }
  fs::remove(File("KORVANE.KEY"));
  WriteBytes(File("KORVANE.KEY"), keyList);
}

// The files stay reached through the directory opened at start: the save
// reads its modes from, and writes its files into, the moved directory,
// and a new directory under the old name stays empty.
TEST_F(Faults, DirectoryMovedDuringARunMovesNothing) {
  const fs::path moved = dir.path().string() + "-moved";
  DirectoryFiles after = FilesIn(dir.path());
  const ScriptCalls calls = {{"move the directory", [&] {
                                fs::rename(dir.path(), moved);
                                fs::create_directory(dir.path());
                              }}};
  {
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "save_after_move.keys", calls));
    ExpectEnded(session, 0, SuccessfulExitLine);
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  after["OUT.DEM"] = after["fs4.dem"] = ReadBytes(moved / "OUT.DEM");
  EXPECT_EQ(FilesIn(moved), after);
  EXPECT_EQ(after["OUT.DEM"].substr(0, 528), after["LANDING.DEM"].substr(0, 528));
  fs::remove(dir.path());
  fs::rename(moved, dir.path());
}

// A temporary file of a save whose process was killed is removed at the
// next start; one of a process that still runs, and any other hidden file,
// stays.
TEST_F(Faults, StaleTemporaryIsRemovedAtStartUp) {
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const DirectoryFiles before = FilesIn(dir.path());
  const std::string stale = ".OLD.DEM." + std::to_string(dead) + "-4711.tmp";
  WriteBytes(File(stale), "half a demo");
  WriteBytes(File(".OLD.DEM." + std::to_string(getpid()) + "-4712.tmp"), "being written");
  WriteBytes(File(".OLD.DEM.4713.tmp"), "not of the pattern");
  DirectoryFiles after = FilesIn(dir.path());
  after.erase(stale);
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "quit_load_menu.keys"));
  ExpectEnded(session, 0, SuccessfulExitLine);
  EXPECT_EQ(FilesIn(dir.path()), after);
}

// A stop signal that interrupts the opening of a printer FIFO with no
// reader ends the run as a stop, not as a printer that does not answer.
TEST_F(Faults, StopSignalWhileThePrinterBlocksIsAStop) {
  TempDir elsewhere;
  const fs::path fifo = elsewhere.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const DirectoryFiles before = FilesIn(dir.path());
  SessionOptions options = Options();
  options.environment = {"KORVANE_PRINTER=" + fifo.string()};
  TerminalSession session(options);
  ASSERT_TRUE(Replay(session, "print_macros.keys"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(session.Capture().Contains("korvane: stopped by signal 15"));
  EXPECT_EQ(FilesIn(dir.path()), before);
}

}  // namespace
}  // namespace korvane::test
