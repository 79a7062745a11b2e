// The korvane-dem command line, run as the built program: exit statuses,
// messages on standard error, outputs written whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "demtool/text_form.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_help.h"
#include "support/demtool_fixtures.h"
#include "support/demtool_run.h"

namespace korvane::test {
namespace {

// Each row gives wrong arguments and the exact line expected. Up to the point where a command is
// recognised the hint names the general help, afterwards the help of that command.
TEST(DemToolCommandLine, UsageErrorsExitWith2) {
  struct Case {
    std::string args;
    std::string message;
    std::string help;  // the help the message points to
  };
  // The message is wrapped before it is compared: for the arguments "dump" the whole line is
  // "korvane-dem: dump needs a FILE (try korvane-dem dump --help)". The row with --out shows that
  // a shortened option name is not accepted for --output.
  const Case cases[] = {
      {"", "missing command: info, dump, build, plot, export, edit, check, splice or diff", "korvane-dem"},
      {"undump x.dem", "unknown command \"undump\"", "korvane-dem"},
      {"--bogus dump x.dem", "unknown option \"--bogus\"", "korvane-dem"},
      {"dump", "dump needs a FILE", "korvane-dem dump"},
      {"build -o out.dem", "build needs a TEXT", "korvane-dem build"},
      {"dump a.dem b.dem", "unexpected argument \"b.dem\"", "korvane-dem dump"},
      {"dump -x a.dem", "unknown option \"-x\" for dump", "korvane-dem dump"},
      {"dump --out=a.txt a.dem", "unknown option \"--out=a.txt\" for dump", "korvane-dem dump"},
      {"info a.dem -o a.txt", "unknown option \"-o\" for info", "korvane-dem info"},
      {"info a.dem --version", "unknown option \"--version\" for info", "korvane-dem info"},
      {"dump a.dem -o", "-o needs a file name", "korvane-dem dump"},
      {"dump a.dem --output", "-o needs a file name", "korvane-dem dump"},
      {"dump a.dem -o a.txt -o b.txt", "-o given twice", "korvane-dem dump"},
      {"build a.txt -o a.dem --output=b.dem", "-o given twice", "korvane-dem build"},
      {"plot -o a.svg", "plot needs a FILE", "korvane-dem plot"},
      {"plot a.dem --width 50", "--width: Value 50 not in range 400 to 10000", "korvane-dem plot"},
      {"plot a.dem --width", "--width needs a value", "korvane-dem plot"},
      {"plot a.dem --title", "--title needs a value", "korvane-dem plot"},
      {"export a.dem --title x", "unknown option \"--title\" for export", "korvane-dem export"},
  };
  // The directory stays empty, so none of the files named in the rows exist. The usage error must
  // therefore be found before an input is opened, or a missing file would be reported instead.
  TestProgram t;
  for (const Case& c : cases) {
    const ToolRun run = RunTool(t, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.err, "korvane-dem: " + c.message + " (try " + c.help + " --help)\n") << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  // Several rows name an output with -o; none of them may leave a file behind.
  EXPECT_TRUE(Outputs(t).empty());
}

TEST(DemToolCommandLine, HelpAndVersion) {
  TestProgram t;
  for (const char* args : {"--help", "-h"}) {
    const ToolRun run = RunTool(t, args);
    EXPECT_EQ(run.status, 0) << args;
    // The text is compared with the constant the tool is built from, so both spellings must print
    // it unchanged and in full.
    EXPECT_EQ(run.out, DemToolHelp) << args;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(RunTool(t, "--version").out, "korvane-dem 1.0 (text form version 1)\n");
}

// Every command has a help of its own, with its usage and an example that
// works on the bundled examples, also after a wrong argument.
TEST(DemToolCommandLine, EveryCommandHasItsHelpWithAnExample) {
  struct Case {
    std::string command, usage, example;
  };
  // The example is the first line under "Example:". For diff that line is an edit, because the
  // second demo must be made before there is something to compare.
  const Case cases[] = {
      {"info", "Usage: korvane-dem info [OPTIONS] FILE\n", "  korvane-dem info examples/CLIMB.DEM\n"},
      {"dump", "Usage: korvane-dem dump [OPTIONS] FILE\n", "  korvane-dem dump examples/CLIMB.DEM -o climb.txt\n"},
      {"build", "Usage: korvane-dem build [OPTIONS] TEXT\n", "  korvane-dem build climb.txt -o CLIMB2.DEM\n"},
      {"plot", "Usage: korvane-dem plot [OPTIONS] FILE\n",
       "  korvane-dem plot examples/CIRCUIT.DEM -o circuit.svg --title \"Circuit\"\n"},
      {"export", "Usage: korvane-dem export [OPTIONS] FILE\n",
       "  korvane-dem export examples/CLIMB.DEM -o climb.csv --modes\n"},
      {"check", "Usage: korvane-dem check [OPTIONS] IN.DEM\n", "  korvane-dem check examples/CLIMB.DEM\n"},
      {"diff", "Usage: korvane-dem diff [OPTIONS] A.DEM B.DEM\n",
       "  korvane-dem edit examples/CLIMB.DEM -o CLIMB2.DEM --comment \"12=over the ridge\"\n"},
  };
  TestProgram t;
  for (const Case& c : cases) {
    // The third form puts two unusable arguments before --help: the help must win over the
    // complaint about them, and neither x nor y exists.
    for (const std::string& args : {c.command + " --help", c.command + " -h", c.command + " x y --help"}) {
      const ToolRun run = RunTool(t, args);
      EXPECT_EQ(run.status, 0) << args;
      EXPECT_EQ(run.err, "") << args;
      EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
      // The newline ahead of "Example:" ties the match to a line start, and the expected command
      // must follow directly beneath it.
      EXPECT_NE(run.out.find("\nExample:\n" + c.example), std::string::npos) << run.out;
      // A command's help must not fall back to the general text.
      EXPECT_NE(run.out, DemToolHelp);
    }
  }
  // The options in a help follow what the command takes: dump lists --output, while info, which
  // refuses -o as unknown, must not mention it.
  EXPECT_NE(RunTool(t, "dump --help").out.find("-o,--output TEXT"), std::string::npos);
  EXPECT_EQ(RunTool(t, "info --help").out.find("--output"), std::string::npos);
  EXPECT_TRUE(Outputs(t).empty());
}

// The examples of a command's help that name the bundled demos run as
// shown: splice's --mode-only takes effect on the demos its example names,
// and diff's example finds the change the edit before it makes.
TEST(DemToolCommandLine, TheExamplesOfTheHelpRunAsShown) {
  // lastStatus is the status of the last example line. It is 1 for diff, because there a
  // difference found is the success the example shows.
  struct Case {
    std::string command;
    int lastStatus;
  };
  for (const Case& c : {Case{"splice", 0}, Case{"diff", 1}, Case{"export", 0}}) {
    SCOPED_TRACE(c.command);
    TestProgram t;
    std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples", t.dir.path() / "examples");
    const std::string help = RunTool(t, c.command + " --help").out;
    std::vector<std::string> lines;
    const std::string start = "\n  korvane-dem ";
    // A match begins at the newline before an indented command. Skipping 3 characters, the newline
    // and two spaces, leaves the line starting with "korvane-dem". The search goes on from at + 1,
    // so the newline that ends one example can begin the next match.
    for (std::size_t at = help.find(start); at != std::string::npos; at = help.find(start, at + 1)) {
      const std::string line = help.substr(at + 3, help.find('\n', at + 1) - at - 3);
      // Lines without examples/ name files that this directory does not have, so they cannot be
      // run here.
      if (line.find("examples/") != std::string::npos) lines.push_back(line);
    }
    // Without this a change in the help's layout would leave nothing to run, and lines.back()
    // below would be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    ToolRun run;
    for (const std::string& line : lines) {
      // The program name is replaced by the path in KORVANE_DEM, and the rest is left to the
      // shell, so the quotes in an example work as they would for a user. The lines run in order
      // in one directory, since a later one may read what an earlier one wrote.
      run = RunInShell(t, "\"$KORVANE_DEM\"" + line.substr(std::string("korvane-dem").size()));
      // The last line is told by its address, not its text, so two equal lines would not be
      // confused. Those before it must succeed.
      if (&line != &lines.back()) {
        EXPECT_EQ(run.status, 0) << line << run.err;
      }
    }
    EXPECT_EQ(run.status, c.lastStatus) << lines.back() << run.err;
    if (c.command == "diff") {
      EXPECT_EQ(run.out, "frame 12: comment \"gear up\" -> \"over the ridge\"\n1 difference: comment 1\n");
    }
  }
  // Without --mode-only the same demos splice whole.
  TestProgram t;
  std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples", t.dir.path() / "examples");
  // BARE.DEM is a demo without modes, which is the case where splice can take either the first
  // demo's mode alone or the whole demo.
  ASSERT_EQ(RunTool(t, "edit examples/LANDING.DEM -o BARE.DEM --no-modes").status, 0);
  ASSERT_EQ(RunTool(t, "splice examples/CLIMB.DEM BARE.DEM -o MODE.DEM --mode-only").status, 0);
  ASSERT_EQ(RunTool(t, "splice examples/CLIMB.DEM BARE.DEM -o WHOLE.DEM").status, 0);
  EXPECT_LT(t.ReadFile("MODE.DEM").size(), t.ReadFile("WHOLE.DEM").size());
  // With --mode-only the output is the second demo with 528 bytes ahead of it: the first demo's
  // mode record and the byte $8B that joins it to the frames.
  EXPECT_EQ(t.ReadFile("MODE.DEM").size(), 528 + t.ReadFile("BARE.DEM").size());
}

// The same demo goes to text and back, first through named files and then through pipes, and both
// ways must give its exact bytes again.
TEST(DemToolCommandLine, DumpAndBuildThroughFilesAndPipes) {
  TestProgram t;
  const auto [name, demo] = SampleDemos().front();
  t.WriteFile("sample.dem", demo);
  ToolRun run = RunTool(t, "dump sample.dem -o sample.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  // The program's output is held against DumpDemo called directly, so the command line may add or
  // change nothing in the text.
  EXPECT_EQ(t.ReadFile("sample.txt"), DumpDemo(demo));
  run = RunTool(t, "build sample.txt -o back.dem");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(t.ReadFile("back.dem"), demo);
  // The name "-" reads standard input, and without -o the text goes to standard output, which then
  // feeds the build below.
  run = RunTool(t, "dump -", demo);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, DumpDemo(demo));
  run = RunTool(t, "build -", run.out);  // standard output is a file here, not a terminal
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, demo);
  // The long form of -o, and an input whose name begins with "-" after "--".
  t.WriteFile("-x.dem", demo);
  // After "--" an argument is no longer taken as an option, so "-x.dem" is the input file.
  run = RunTool(t, "dump --output=x.txt -- -x.dem");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(t.ReadFile("x.txt"), DumpDemo(demo));
  // The list is exact, inputs included, so a temporary file left behind by a write would show up
  // here.
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"-x.dem", "back.dem", "sample.dem", "sample.txt", "x.txt"}));
}

TEST(DemToolCommandLine, BadInputExitsWith1AndLeavesTheOutputAlone) {
  TestProgram t;
  // The marker 300 is past 255. The error points to 2:7 because "frame " takes six characters of
  // the second line and the number starts at column 7.
  t.WriteFile("broken.txt", "korvane-dem text 1\nframe 300 130 0 0 0 0 0 0\n");
  t.WriteFile("out.dem", "old bytes");
  ToolRun run = RunTool(t, "build broken.txt -o out.dem");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: broken.txt:2:7: expected a number from 0 to 255 for MARKER\n");
  // The text is refused before the output is touched, so the old bytes must still be there.
  EXPECT_EQ(t.ReadFile("out.dem"), "old bytes");
  run = RunTool(t, "build - -o new.dem", "frame 128 130 0 0 0 0 0 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: standard input:1:1: expected the header line \"korvane-dem text 1\"\n");
  run = RunTool(t, "dump missing.dem -o new.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: cannot read missing.dem: file not found (error code 53)\n");
  // A directory can be opened on some systems and fails only on reading; it gets a message of its
  // own instead of the missing-file one.
  run = RunTool(t, "info .");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: cannot read .: it is a directory\n");
  t.WriteFile("good.txt", "korvane-dem text 1\nskip 01\n");
  run = RunTool(t, "build good.txt -o no/such/dir.dem");
  EXPECT_EQ(run.status, 1);
  // Only the start is fixed, since the reason after the colon comes from the system. rfind with
  // position 0 tests a prefix without searching the rest.
  EXPECT_EQ(run.err.rfind("korvane-dem: cannot write no/such/dir.dem: ", 0), 0u) << run.err;
  // Only the three files written by the test itself remain: neither new.dem nor new.txt was
  // created by the runs that failed.
  EXPECT_EQ(Outputs(t), (std::vector<std::string>{"broken.txt", "good.txt", "out.dem"}));
}

// The refusal is part of the report on standard output, and standard error stays empty; the status
// alone tells a script that the demo does not load.
TEST(DemToolCommandLine, InfoExitsWith1ForADemoTheEditorRefuses) {
  TestProgram t;
  t.WriteFile("good.dem", SmallDemo());
  t.WriteFile("bad.dem", std::string(200, 'x'));
  ToolRun run = RunTool(t, "info good.dem");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Frames:        4 "), std::string::npos) << run.out;
  run = RunTool(t, "info bad.dem");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Load:          refused at position 1: LOAD MODULE: error code - 2\n"),
            std::string::npos);
  EXPECT_EQ(run.err, "");
}

// A file name with terminal escapes is printed with them visible, on
// standard error and in the reports, and the picture stays well-formed.
TEST(DemToolCommandLine, AHostileNameIsPrintedWithItsEscapesVisible) {
  TestProgram t;
  // The name holds a real escape and a real bell character, which a terminal would act on. In the
  // shown form they are the visible pairs \e and \a.
  const std::string hostile = "A\x1b]2;X\a.DEM";
  const std::string shown = "A\\e]2;X\\a.DEM";
  t.WriteFile(hostile, SmallDemo());
  const std::string path = (t.dir.path() / hostile).string();
  const std::string shownDir = t.dir.path().string() + "/";
  // The program is run in process here, so the name reaches it as an argument directly, with no
  // shell quoting between.
  ToolRun run = RunInProcess({"info", path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Demo:          " + shownDir + shown + ", "), std::string::npos) << run.out;
  // With an x added the file does not exist, which sends the name through the error message
  // instead of the report.
  run = RunInProcess({"info", path + "x"});
  EXPECT_EQ(run.err, "korvane-dem: cannot read " + shownDir + shown + "x: file not found (error code 53)\n");
  run = RunInProcess({"diff", path, path + "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  // A control character such as code 1 is not allowed in XML 1.0 text, so the title must carry it
  // as the four visible characters \x01 for the picture to be well-formed.
  run = RunInProcess({"plot", path, "--title", "T\x01"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(">T\\x01<"), std::string::npos) << run.out.substr(0, 400);
  run = RunInProcess({"plot", path});
  EXPECT_NE(run.out.find(shown), std::string::npos) << run.out.substr(0, 400);
  // Without --title the file's own name appears in the picture, and no raw control character of
  // those tried may come with it.
  for (const char control : {'\x1b', '\a', '\x01'}) EXPECT_EQ(run.out.find(control), std::string::npos);
}

// The two names differ only in letter case, so the test needs a file system that tells them apart.
// An existing OUT.DEM must not be taken for the output out.dem.
TEST(DemToolCommandLine, AnOutputIsTheExactPathGiven) {
  TestProgram t;
  t.WriteFile("OUT.DEM", "keep");
  // A skip line gives its bytes in hexadecimal, so 41 becomes the single byte "A".
  t.WriteFile("t.txt", "korvane-dem text 1\nskip 41\n");
  EXPECT_EQ(RunTool(t, "build t.txt -o out.dem").status, 0);
  EXPECT_EQ(t.ReadFile("out.dem"), "A");
  EXPECT_EQ(t.ReadFile("OUT.DEM"), "keep");
}

TEST(DemToolCommandLine, BuildWritesNoBytesToATerminal) {
  // A pseudo-terminal stands in for the screen: this end is what a terminal program would read. It
  // must be granted and unlocked before the other end can be opened, and O_NOCTTY keeps it from
  // becoming the controlling terminal of the test.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(screen, 0);
  // Leaving out -o and giving "-o -" both mean standard output and are refused alike. t.txt does
  // not exist, so the refusal must come before the input is read.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"build", "t.txt"}, std::vector<std::string>{"build", "t.txt", "-o", "-"}}) {
    // screen is handed over as the program's standard output, which is how build can find a
    // terminal there.
    const ToolRun run = RunInProcess(args, "", screen);
    EXPECT_EQ(run.status, ToolBadUsage);
    EXPECT_EQ(run.err,
              "korvane-dem: build writes bytes: give -o FILE or redirect standard output "
              "(try korvane-dem build --help)\n");
  }
  // Nothing reached the terminal.
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  char received = 0;
  // The descriptor is now non-blocking, so read fails at once when nothing has arrived, where it
  // would otherwise wait forever. A single byte written by build would make it return 1.
  EXPECT_LT(read(terminal, &received, 1), 0);
  close(screen);
  close(terminal);
}

}  // namespace
}  // namespace korvane::test
