// Starting the built editor: on a directory or a demo file named on the
// command line, refusals of what cannot be run on, the error line in words
// on the restored terminal, and tools/run-examples run twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "e2e_script.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = KORVANE_SOURCE_DIR;

using Start = SampleDirectory;

TEST_F(Start, ADirectoryArgumentRunsTheEditorThere) {
  // Started from an empty directory of its own, so that nothing it finds
  // can come from where it was started.
  TempDir elsewhere;
  SessionOptions options = Options();
  options.directory = elsewhere.path();
  options.arguments = {dir.path().string()};
  TerminalSession session(options);
  session.WaitForText("Enter choice: _");
  session.Press({"l"});
  const TerminalPicture listing = session.WaitForText("CLIMB   .DEM");
  EXPECT_NE(listing.Row(4).find(fs::canonical(dir.path()).string()), std::string::npos) << listing.Dump();
  session.Press({"s"});
  session.TypeLine("climb");
  session.WaitForText("CLIMB.DEM status report...");
  session.Press({"C-p"});  // the MACRO list goes to KORVANE.PRN of that directory
  session.Press({"q"});
  session.WaitForText("You are about to quit without saving!");
  session.Press({"y"});
  ExpectEnded(session, 0, SuccessfulExitLine);
  EXPECT_TRUE(fs::exists(File("KORVANE.PRN")));
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(Start, ADemoFileOfAnyNameIsLoadedAtOnceAndSavesAsUsual) {
  fs::create_directory(File("trips"));
  fs::copy_file(File("KORVANE.KEY"), File("trips/KORVANE.KEY"));
  fs::copy_file(File("CLIMB.DEM"), File("trips/TRIP.REC"));
  SessionOptions options = Options();
  options.arguments = {"trips/TRIP.REC"};
  TerminalSession session(options);
  session.WaitForText("TRIP.REC status report...");
  session.WaitForText("(-)  Com: 7  Key: 14  Modes: 2  Frames:  300");
  session.WaitForText("TRIP.REC    300/7143");
  session.Press({"s"});
  session.WaitForText("SAVE Menu");
  session.Press({"s"});
  session.TypeLine("trip");
  const std::pair<std::string, std::string> answers[] = {
      {"Save TRIP.DEM with modes? (Y/N) _", "y"},
      {"Messages centered? (Y/N) _", "n"},
      {"Save as startup demo? (Y/N) _", "n"},
      {"Proceed? (Y/N) _", "y"},
  };
  for (const auto& [question, answer] : answers) {
    session.WaitForText(question);
    session.Press({answer});
  }
  ExpectEnded(session, 0, SuccessfulExitLine);
  EXPECT_EQ(ReadBytes(File("trips/TRIP.REC")), ReadBytes(File("CLIMB.DEM")));
  EXPECT_EQ(ReadBytes(File("trips/TRIP.DEM")).size(), ReadBytes(File("CLIMB.DEM")).size());
  EXPECT_FALSE(fs::exists(File("TRIP.DEM")));
}

// climb.dem named on the command line beside CLIMB.DEM is climb.dem.
TEST_F(Start, ADemoNamedOnTheCommandLineIsThatVeryFile) {
  fs::copy_file(File("CIRCUIT.DEM"), File("climb.dem"));
  SessionOptions options = Options();
  options.arguments = {File("climb.dem").string()};
  TerminalSession session(options);
  session.WaitForText("climb.dem status report...");
  session.WaitForText("Frames:  400");  // CIRCUIT's frames
  QuitWithoutSaving(session);
}

// climb.dem named where only CLIMB.DEM exists is CLIMB.DEM, as in the load
// menu; a name that no file has in any letter case is still refused.
TEST_F(Start, ANameInAnotherLetterCaseIsTheFileThatExists) {
  SessionOptions options = Options();
  options.arguments = {File("climb.dem").string()};
  TerminalSession session(options);
  session.WaitForText("CLIMB.DEM status report...");
  session.WaitForText("Frames:  300");
  QuitWithoutSaving(session);
  const ProcessResult missing = RunProcess({KORVANE_BINARY, File("climbs.dem").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "korvane: error 53: file not found: " + File("climbs.dem").string() + " (try korvane --help)\n");
}

// A MACRO list of 120 commands: a warning names the file and says how many
// were left out, and the first 99 are in use.
TEST_F(Start, AnOverFullMacroListKeepsThe99FirstAndSaysSo) {
  std::string list;
  for (int i = 1; i <= 120; ++i) list += "m" + std::to_string(i) + "," + std::to_string(i) + ",-1\r\n";
  WriteBytes(File("KORVANE.KEY"), list + "end,-1\r\n");
  TerminalSession session(Options());
  session.WaitForText("KORVANE.KEY: only 99 commands kept, 21 left out");
  session.Press({"Space"});
  session.WaitForText("Total MACRO commands in use (of 100):  99");
  session.WaitForText("Enter choice: _");
  QuitWithoutSaving(session);
}

TEST(StartEnd, AnErrorReportIsFollowedByItsLineInWordsNamingTheFile) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::vector<std::string> samples;  // the sample files of the directory
    std::vector<std::string> keys;
    std::string report, words;
  };
  const std::string printer = "/nonexistent/printer";
  const Case cases[] = {
      {{"CLIMB.DEM"}, {}, "Error code -  53  in Main module from ()",
       "korvane: error 53: file not found: KORVANE.KEY"},
      {{"KORVANE.KEY"}, {"l"}, "Error code -  53  in NoCRMenu$ module from Load Menu( 76)",
       "korvane: error 53: file not found: *.dem"},
      {{"KORVANE.KEY", "CLIMB.DEM"}, {"s", "c", "l", "i", "m", "b", "Enter", "C-p"},
       "Error code -  24  in NoCRMenu$ module from Main Menu( 16)",
       "korvane: error 24: device timeout: " + printer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    TempDir dir;
    for (const std::string& name : c.samples) fs::copy_file(SourceDir / "examples" / name, dir.path() / name);
    SessionOptions options;
    options.directory = dir.path();
    options.before = ShellLine;
    options.environment = {"KORVANE_PRINTER=" + printer};
    TerminalSession session(options);
    if (!c.keys.empty()) session.WaitForText("Enter choice: _");
    session.Press(c.keys);
    ExpectEnded(session, 1, c.report);
    EXPECT_EQ(session.Capture().Row(3).substr(0, c.words.size()), c.words);
  }
}

// The working directory is removed after the shell went into it and before
// the editor starts: the editor cannot reach its files, gives the terminal
// back and says why.
TEST(StartEnd, AWorkingDirectoryThatIsGoneEndsTheRunInWords) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  fs::create_directory(dir.path() / "gone");
  SessionOptions options;
  options.directory = dir.path() / "gone";
  options.before = ShellLine;
  options.launcher = {"sh", "-c", "rmdir \"$PWD\" && exec \"$@\"", "sh"};
  TerminalSession session(options);
  ExpectEnded(session, 1, "korvane: error 53: file not found");
}

TEST(StartEnd, WhatCannotBeRunOnIsRefusedWithStatus2) {
  TempDir dir;
  WriteBytes(dir.path() / "EMPTY.DEM", "");
  WriteBytes(dir.path() / (std::string(61, 'a') + ".dem"), "\x80\x82");
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {(dir.path() / "missing.dem").string(),
       "korvane: error 53: file not found: " + (dir.path() / "missing.dem").string() + " (try korvane --help)\n"},
      {(dir.path() / "EMPTY.DEM").string(),
       "korvane: " + (dir.path() / "EMPTY.DEM").string() + " is empty: no demo to load (try korvane --help)\n"},
      {"/dev/null", "korvane: error 75: path/file access error: /dev/null (try korvane --help)\n"},
      {(dir.path() / (std::string(61, 'a') + ".dem")).string(),
       "korvane: " + (dir.path() / (std::string(61, 'a') + ".dem")).string() +
           ": a demo's name may have at most 60 characters (try korvane --help)\n"},
      // A name with terminal escapes is printed with them visible.
      {(dir.path() / "A\x1b]2;X\a.DEM").string(),
       "korvane: error 53: file not found: " + (dir.path() / "A\\e]2;X\\a.DEM").string() + " (try korvane --help)\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunProcess({KORVANE_BINARY, c.path});
    EXPECT_EQ(result.status, 2) << c.path;
    EXPECT_EQ(result.err, c.error);
  }
  EXPECT_TRUE(fs::exists(dir.path() / "EMPTY.DEM"));  // nothing is deleted
  const ProcessResult help = RunProcess({KORVANE_BINARY, "--help"});
  EXPECT_NE(help.out.find("korvane DEMO-FILE"), std::string::npos) << help.out;
}

// tools/run-examples with an editor already built, run twice in the same
// directory: the second run copies back only the example that is missing.
class RunExamples : public testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  SessionOptions Options() const {
    SessionOptions options;
    options.directory = dir.path();
    options.before = ShellLine;
    options.program = SourceDir / "tools" / "run-examples";
    options.arguments = {work.string()};
    options.environment = {std::string("KORVANE_EDITOR=") + KORVANE_BINARY};
    return options;
  }
  TempDir dir;
  fs::path work = dir.path() / "run" / "examples";
};

TEST_F(RunExamples, ASecondRunKeepsEveryFileAndCopiesOnlyWhatIsMissing) {
  DirectoryFiles examples = FilesIn(SourceDir / "examples");
  {
    TerminalSession session(Options());
    session.WaitForText("Enter choice: _");
    session.Press({"s"});
    session.TypeLine("climb");
    session.WaitForText("CLIMB.DEM status report...");
    session.Press({"s", "s"});
    session.TypeLine("kept");
    session.WaitForText("Save KEPT.DEM with modes? (Y/N) _");
    session.Press({"y", "n", "n", "y"});
    EXPECT_EQ(session.WaitForExit(), 0);
    const TerminalPicture screen = session.Capture();
    EXPECT_TRUE(screen.Contains("run-examples: the editor runs in " + fs::canonical(work).string())) << screen.Dump();
    EXPECT_TRUE(screen.Contains(SuccessfulExitLine)) << screen.Dump();
    EXPECT_TRUE(screen.Contains("run-examples: your files stay in " + fs::canonical(work).string()));
  }
  DirectoryFiles afterFirst = FilesIn(work);
  ASSERT_EQ(afterFirst.count("KEPT.DEM"), 1u);
  // The user changes a comment list and removes a demo.
  WriteBytes(work / "CLIMB.BRD", "1,my own comment\r\n");
  fs::remove(work / "LANDING.DEM");
  {
    TerminalSession session(Options());
    session.WaitForText("Enter choice: _");
    session.Press({"q", "y"});
    EXPECT_EQ(session.WaitForExit(), 0);
    const TerminalPicture screen = session.Capture();
    EXPECT_TRUE(screen.Contains("run-examples: copied the missing examples LANDING.DEM")) << screen.Dump();
  }
  afterFirst["CLIMB.BRD"] = "1,my own comment\r\n";
  EXPECT_EQ(FilesIn(work), afterFirst);
  EXPECT_EQ(ReadBytes(work / "LANDING.DEM"), examples["LANDING.DEM"]);
}

}  // namespace
}  // namespace korvane::test
