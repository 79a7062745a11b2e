// Faults met by the built editor: a full disk and a read-only directory
// during a save, a demo that disappears between load and save, printers
// that cannot be written. Each run ends in the error report on the
// restored terminal, with every old file as it was and no temporary file
// left in the directory.
#include <unistd.h>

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
};

TEST_F(Faults, FullDiskDuringASaveLeavesTheOldOutputAndStartupDemo) {
  AddOldOutputs();
  const DirectoryFiles before = FilesIn(dir.path());
  // No file may grow past 4096 bytes; the save needs about 6600, so a
  // write past the limit fails as on a full disk.
  SessionOptions options = Options();
  options.launcher = {"prlimit", "--fsize=4096"};
  ExpectErrorReport(options, "save_over_old.keys", "Error code -  61  in Warning$ module from SAVE Menu( 83)",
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
  ExpectErrorReport(options, "save_over_old.keys", "Error code -  70  in PrintFrame module from SAVE Menu( 83)",
                    before);
}

TEST_F(Faults, DemoRemovedBetweenLoadAndSaveWithModes) {
  DirectoryFiles after = FilesIn(dir.path());
  after.erase("LANDING.DEM");
  const ScriptCalls calls = {{"remove LANDING.DEM", [&] { fs::remove(File("LANDING.DEM")); }}};
  ExpectErrorReport(Options(), "save_after_removal.keys", "Error code -  53  in SaveDemo module from SAVE Menu( 83)",
                    after, calls);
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

}  // namespace
}  // namespace korvane::test
