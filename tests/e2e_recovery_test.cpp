// The recovery copy made by the built editor: a run with unsaved changes
// that ends by a hang-up, the error report, Ctrl-C or a closed terminal
// keeps them in CLIMB.REC beside CLIMB.DEM and says so on the restored
// terminal; a full disk leaves no copy and says why. Every old file stays
// as it was and no temporary file is left. A second bad ending keeps the
// first copy, and the load offers the copy; a hostile name is printed with
// visible escapes.
#include <signal.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "e2e_script.h"
#include "editor/demo/load_demo.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const std::string KeptLine = "Unsaved changes were kept in CLIMB.REC";

class RecoveryCopy : public SampleDirectory {
 protected:
  void SetUp() override {
    SampleDirectory::SetUp();
    before = FilesIn(dir.path());
  }

  // The files afterwards: the old ones as they were, and the copy.
  void ExpectOldFilesAndTheCopy() {
    DirectoryFiles after = FilesIn(dir.path());
    ASSERT_EQ(after.count("CLIMB.REC"), 1u);
    after.erase("CLIMB.REC");
    EXPECT_EQ(after, before);
  }

  // The copy as the loader finds it: CLIMB.DEM with every key series
  // cleared (the change the script makes), its comments and its modes.
  void ExpectCopyOfClearedKeys() {
    TestProgram t;
    t.WriteFile("CLIMB.REC", ReadBytes(File("CLIMB.REC")));
    LoadDemo(t.p, "CLIMB.REC");
    EXPECT_EQ(t.p.store.FrameCount(), 300);
    EXPECT_EQ(t.p.store.CommentCount(), 7);
    EXPECT_EQ(t.p.store.KeyTotal(), 0);
    EXPECT_EQ(t.p.store.ModeCount(), 2);
  }

  DirectoryFiles before;
};

TEST_F(RecoveryCopy, NoneAfterACompletedSaveOrAQuit) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string newFile;
  };
  const Case cases[] = {
      {"Y at the quit warning", {"q", "y"}, ""},
      {"a completed save", {"s", "s", "n", "e", "w", "Enter", "y", "n", "n", "y"}, "NEW.DEM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
    session.Press(c.keys);
    ExpectEnded(session, 0, SuccessfulExitLine);
    DirectoryFiles after = FilesIn(dir.path());
    if (!c.newFile.empty()) {
      EXPECT_EQ(after.erase(c.newFile), 1u);
    }
    EXPECT_EQ(after, before);
  }
}

TEST_F(RecoveryCopy, HangUpAfterAnEdit) {
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
  session.Signal(SIGHUP);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGHUP);
  const TerminalPicture screen = session.Capture();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(screen.Contains("korvane: stopped by signal 1 (Hangup)")) << screen.Dump();
  EXPECT_TRUE(screen.Contains(KeptLine)) << screen.Dump();
  ExpectOldFilesAndTheCopy();
  ExpectCopyOfClearedKeys();
}

TEST_F(RecoveryCopy, ErrorReportOfADamagedCommentListAfterAnEdit) {
  // The list ends before the record with a negative frame number.
  WriteBytes(File("CLIMB.BRD"), "1,first\r\n20,second\r\n");
  before = FilesIn(dir.path());
  TerminalSession session(Options());
  ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
  session.Press({"i"});
  ExpectEnded(session, 1, "Error code -  62  in PrintFrame module from Main Menu( 73)");
  const TerminalPicture screen = session.Capture();
  EXPECT_TRUE(screen.Contains(KeptLine)) << screen.Dump();
  ExpectOldFilesAndTheCopy();
}

TEST_F(RecoveryCopy, CtrlCInAKeyWaitALineEditAndATooSmallTerminal) {
  struct Case {
    const char* name;
    std::function<void(TerminalSession&)> then;
  };
  const Case cases[] = {
      {"the main menu", [](TerminalSession&) {}},
      {"a half-typed comment, which is not kept",
       [](TerminalSession& session) {
         session.Press({"v", "e", "c"});
         session.WaitForText("Please enter new comment");
         session.Type("half");
         session.WaitForText("=>half");
       }},
      {"a terminal too small to show the screen",
       [](TerminalSession& session) {
         session.Resize(60, 20);
         session.WaitForText("press Ctrl-C to stop; unsaved changes are kept");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File("CLIMB.REC"));
    TerminalSession session(Options());
    ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
    c.then(session);
    session.Press({"C-c"});
    EXPECT_EQ(session.WaitForExit(), 128 + SIGINT);
    const TerminalPicture screen = session.Capture();
    EXPECT_FALSE(session.AlternateScreen());
    EXPECT_FALSE(session.KeypadMode());
    EXPECT_TRUE(screen.Contains(KeptLine)) << screen.Dump();
    ExpectOldFilesAndTheCopy();
    ExpectCopyOfClearedKeys();
    EXPECT_EQ(ReadBytes(File("CLIMB.REC")).find("half"), std::string::npos);
  }
}

TEST_F(RecoveryCopy, FullDiskWhileTheCopyIsWritten) {
  // No file may grow past 4096 bytes; the copy needs about 7100.
  SessionOptions options = Options();
  options.launcher = {"prlimit", "--fsize=4096"};
  TerminalSession session(options);
  ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  const TerminalPicture screen = session.Capture();
  EXPECT_TRUE(screen.Contains("Unsaved changes could not be kept in CLIMB.REC: disk full (error code 61)"))
      << screen.Dump();
  EXPECT_EQ(FilesIn(dir.path()), before);
}

// A second run with other unsaved changes: loading CLIMB.DEM offers the
// first run's copy, and the new copy keeps that one as CLIMB-1.DEM and says
// so. A third run takes the newest copy from the offer.
TEST_F(RecoveryCopy, ASecondBadEndingKeepsTheFirstCopyUnderASecondName) {
  {
    TerminalSession first(Options());
    ASSERT_TRUE(Replay(first, "clear_climb_keys.keys"));
    first.Signal(SIGHUP);
    EXPECT_EQ(first.WaitForExit(), 128 + SIGHUP);
  }
  const std::string firstCopy = ReadBytes(File("CLIMB.REC"));
  {
    TerminalSession second(Options());
    second.WaitForText("Load Menu");
    second.Press({"s"});
    second.TypeLine("climb");
    const TerminalPicture offer = second.WaitForText("Load the copy instead? (Y/N):");
    EXPECT_TRUE(offer.Contains("RECOVERY COPY")) << offer.Dump();
    EXPECT_TRUE(offer.Contains("CLIMB.REC: unsaved changes of 20")) << offer.Dump();
    second.Press({"n"});
    second.WaitForText("CLIMB.DEM status report...");
    second.Press({"m"});  // every frame without a comment marked
    second.WaitForText("Main Menu");
    second.Signal(SIGHUP);
    EXPECT_EQ(second.WaitForExit(), 128 + SIGHUP);
    const TerminalPicture screen = second.Capture();
    EXPECT_TRUE(screen.Contains(KeptLine + "; the older copy is now CLIMB-1.DEM")) << screen.Dump();
  }
  EXPECT_EQ(ReadBytes(File("CLIMB-1.DEM")), firstCopy);
  EXPECT_NE(ReadBytes(File("CLIMB.REC")).find("#2"), std::string::npos);  // the marks of the second run
  TerminalSession third(Options());
  third.WaitForText("Load Menu");
  third.Press({"s"});
  third.TypeLine("climb");
  third.WaitForText("Load the copy instead? (Y/N):");
  third.Press({"y"});
  third.WaitForText("CLIMB.REC status report...");
  QuitWithoutSaving(third);
}

// A demo whose name holds terminal escapes, named on the command line: the
// screens show it as any other name, and the lines on the restored terminal
// show its control characters as escapes, so the name neither retitles the
// terminal nor clears it.
TEST_F(RecoveryCopy, AHostileNameIsPrintedWithVisibleEscapes) {
  const std::string hostile = "A\x1b]2;X\a.DEM";
  WriteBytes(File(hostile), ReadBytes(File("CLIMB.DEM")));
  SessionOptions options = Options();
  options.arguments = {hostile};
  TerminalSession session(options);
  const std::string title = session.Format("#{pane_title}");
  session.WaitForText("status report...");
  session.Press({"m"});
  session.WaitForText("Main Menu");
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  const TerminalPicture screen = session.Capture();
  EXPECT_TRUE(screen.Contains("Unsaved changes were kept in A\\e]2;X\\a.REC")) << screen.Dump();
  EXPECT_EQ(screen.Row(1).substr(0, ShellLine.size()), ShellLine) << screen.Dump();
  EXPECT_EQ(session.Format("#{pane_title}"), title);
  EXPECT_TRUE(fs::exists(File("A\x1b]2;X\a.REC")));
}

// Without a hang-up signal the closed terminal shows as the end of the
// input. The status goes to a file, since the pane goes with the terminal.
TEST_F(RecoveryCopy, ClosedTerminalWithHangUpIgnored) {
  TempDir elsewhere;
  const fs::path status = elsewhere.path() / "status";
  SessionOptions options = Options();
  const std::string written = "'" + status.string() + ".new'";
  options.launcher = {"sh", "-c",
                      "trap '' HUP; \"$@\"; echo $? >" + written + "; mv " + written + " '" + status.string() + "'",
                      "sh"};
  TerminalSession session(options);
  ASSERT_TRUE(Replay(session, "clear_climb_keys.keys"));
  const pid_t shell = std::stoi(session.Format("#{pane_pid}"));
  session.Close();
  // The editor ends once it has noticed; it would spin for ever otherwise,
  // and is then killed with its shell.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(status) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!fs::exists(status)) kill(-shell, SIGKILL);
  std::ifstream in(status);
  int code = -1;
  in >> code;
  EXPECT_EQ(code, 128 + SIGHUP);
  ExpectOldFilesAndTheCopy();
  ExpectCopyOfClearedKeys();
}

}  // namespace
}  // namespace korvane::test
