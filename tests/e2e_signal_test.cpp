// Stop signals: in the middle of a save or a splice the terminal is given
// back, the run ends with 128 + the signal, the old output and startup demo
// stay as they were and the new files begun beside them are gone; any other
// signal that would end the process gives the terminal back the same way,
// and a stop by job control until the editor resumes.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>

#include "e2e_script.h"

namespace korvane::test {
namespace {

class StopSignalDuringASave : public SampleDirectory {};

TEST_F(StopSignalDuringASave, LeavesTheOldFilesAndNoTemporary) {
  // One frame: its cuts are improper, so the writer waits for a key.
  WriteBytes(File("ONE.DEM"), std::string("\x80\x82", 2) + std::string(18, '\0'));
  WriteBytes(File("OLD.DEM"), ReadBytes(File("CIRCUIT.DEM")));
  WriteBytes(File("fs4.dem"), ReadBytes(File("CLIMB.DEM")));
  const DirectoryFiles before = FilesIn(dir.path());
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "save_one_frame.keys"));
    EXPECT_EQ(FilesIn(dir.path()).size(), before.size() + 2);  // the two new files begun
    session.Signal(signal);
    EXPECT_EQ(session.WaitForExit(), 128 + signal);
    EXPECT_FALSE(session.AlternateScreen());
    EXPECT_TRUE(session.Capture().Contains("korvane: stopped by signal"));
    EXPECT_EQ(FilesIn(dir.path()), before);
  }
}

using OtherDeadlySignals = SampleDirectory;

TEST_F(OtherDeadlySignals, GiveTheTerminalBackAndEndWith128PlusTheSignal) {
  const DirectoryFiles before = FilesIn(dir.path());
  for (int signal : {SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    TerminalSession session(Options());
    session.WaitForText("Enter choice: _");
    session.Signal(signal);
    ExpectEnded(session, 128 + signal,
                "korvane: stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
    EXPECT_EQ(FilesIn(dir.path()), before);
  }
}

// A stop by the shell's job control gives the terminal back, without the
// keypad's mode and the bracketed paste; on resume the editor takes both
// again and shows its whole screen. A paste with a line end then goes into
// the name as one paste, which only a bracketed paste can.
TEST_F(OtherDeadlySignals, AStopByJobControlGivesTheTerminalBackUntilTheResume) {
  SessionOptions options = Options();
  options.launcher = {"bash", "-c", "set -m; \"$@\"; sleep 1; fg >/dev/null", "bash"};
  TerminalSession session(options);
  const TerminalPicture menu = session.WaitFor(
      [](const TerminalPicture& screen) { return screen.Text(3, 5, 15) == "Enter choice: _"; }, "the load menu");
  ASSERT_TRUE(session.KeypadMode());
  session.Signal(SIGTSTP);
  session.WaitFor([&](const TerminalPicture&) { return !session.KeypadMode() && !session.AlternateScreen(); },
                  "the terminal given back");
  session.WaitFor([&](const TerminalPicture& screen) { return session.KeypadMode() && screen == menu; },
                  "the load menu shown again");
  session.Press({"s"});
  session.Paste("tr\nip");
  session.WaitForText("Please enter name of demo to load: trip");
  session.Press({"Escape"});
  session.WaitFor([&](const TerminalPicture& screen) { return screen == menu; }, "the load menu again");
  session.Press({"q"});
  session.WaitForText("You are about to quit without saving!");
  session.Press({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A fault of the program itself cannot unwind: the terminal is given back
// from the handler, and the run ends at once.
TEST_F(OtherDeadlySignals, AFaultGivesTheTerminalBackFromItsHandler) {
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS}) {
    SCOPED_TRACE(strsignal(signal));
    TerminalSession session(Options());
    session.WaitForText("Enter choice: _");
    session.Signal(signal);
    ExpectEnded(session, 128 + signal, "korvane: stopped by signal " + std::to_string(signal));
  }
}

class StopSignalDuringASplice : public SampleDirectory {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  }
};

// Two demos of 2 GiB each (holes in the file system, so they cost no disk),
// spliced over an old OUT.DEM: SIGTERM while they are copied ends the
// run long before the copy could be done. The output may not grow past
// 3 GiB, so a signal not heeded ends in a write error, never in a full disk.
TEST_F(StopSignalDuringASplice, LeavesTheOldOutputAndNoTemporary) {
  constexpr std::uintmax_t Size = std::uintmax_t{2} << 30;
  for (const char* name : {"BIG1.DEM", "BIG2.DEM"}) {
    WriteBytes(File(name), "");
    std::filesystem::resize_file(File(name), Size);
  }
  const std::string old = ReadBytes(File("CIRCUIT.DEM"));
  WriteBytes(File("OUT.DEM"), old);
  const std::set<std::string> before = Names();
  SessionOptions options = Options();
  options.launcher = {"prlimit", "--fsize=" + std::to_string(Size * 3 / 2)};
  TerminalSession session(options);
  ASSERT_TRUE(Replay(session, "splice_large.keys"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Capture().Contains("korvane: stopped by signal"));
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(ReadBytes(File("OUT.DEM")), old);
  EXPECT_EQ(std::filesystem::file_size(File("BIG2.DEM")), Size);
}

}  // namespace
}  // namespace korvane::test
