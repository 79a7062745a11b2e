// The splicing utility and splice engine, driven through the utility's keys:
// the output bytes of every plan, the proposals and messages, the name rules
// of the three file choices, and the ways out that write nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <vector>

#include "base/text_helpers.h"
#include "editor/demo/load_demo.h"
#include "editor/demo/mode_check.h"
#include "editor/shell/error_report.h"
#include "editor/splice/splice_menus.h"
#include "editor/splice/splice_run.h"
#include "format/splice_plan.h"
#include "support/demo_builder.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// The body of a mode record (also the whole of a mode file): opaque bytes,
// none of them a marker, so no probe matches inside it.
std::string OpaqueModeBody(int size) {
  std::string body;
  for (int i = 0; i < size; ++i) body += static_cast<char>(1 + i % 97);
  return body;
}

std::string ModeRecordOfSize(int size) { return "\x8A" + OpaqueModeBody(size - 1); }

// A demo without a mode record: one frame record of the given length whose
// variable part is filled with one key code.
std::string PlainDemo(int length, char key) { return "\x80\x82" + std::string(length - 2, key); }

// A demo beginning with a mode record of 519 (kind 31) or 527 bytes (kind
// 41), then the joint byte and one frame.
std::string ModedDemo(int modeSize, int frameLength) {
  return ModeRecordOfSize(modeSize) + "\x8B" + PlainDemo(frameLength, 'f');
}

void Choose(TestProgram& t, char key, const std::string& name) {
  t.Type(std::string(1, key));
  t.TypeLine(name);
}

// Runs the utility until its key script runs dry at the dialog under test.
void RunUntilDry(TestProgram& t) { EXPECT_THROW(Utility(t.p), ScriptRanDry); }

// The message in the red band of the message box (a long one runs over the
// box's sides).
std::string BoxMessage(const TestProgram& t) {
  const std::string row = t.Row(20);
  const std::size_t first = row.find_first_not_of(" \xBA"), last = row.find_last_not_of(" \xBA");
  return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

// The status line, which ends in column 78 of row 3.
std::string StatusLine(const TestProgram& t, int length) { return t.Text(3, 79 - length, length); }

const std::string InputPrompt = "select (1)st or (2)nd file, list (M)ode or (D)emo files, or <esc>";
const std::string OutputPrompt = "select (O)utput file, list (D)emo files, <esc> to exit";

struct SpliceCase {
  const char* what;
  std::string firstName;  // as typed
  std::string firstBytes;
  std::string secondBytes;  // LAND.DEM
  std::string answer;       // to the whole-or-mode question, if it is asked
  std::string proposal;
  std::string output;
};

std::vector<SpliceCase> SpliceCases() {
  const std::string plain300 = PlainDemo(300, 'a'), plain400 = PlainDemo(400, 'b');
  const std::string moded = ModedDemo(519, 100), longModed = ModedDemo(527, 100);
  const std::string modeFile = OpaqueModeBody(518);
  const std::string big = PlainDemo(150000, 'a'), big2 = PlainDemo(70001, 'b');
  return {
      {"mode file + demo without mode", "panel.mod", modeFile, plain300, "",
       "$8A + PANEL.MOD + $8B + LAND.DEM", "\x8A" + modeFile + "\x8B" + plain300},
      {"demo + demo, neither with mode", "climb.dem", plain300, plain400, "", "CLIMB.DEM + $8B + LAND.DEM",
       plain300 + "\x8B" + plain400},
      {"demo without mode + demo with mode", "climb.dem", plain300, moded, "", "CLIMB.DEM + LAND.DEM",
       plain300 + moded},
      {"demo with mode + demo without mode, S", "climb.dem", moded, plain400, "s",
       "CLIMB.DEM + $8B + LAND.DEM", moded + "\x8B" + plain400},
      {"demo with mode + demo without mode, M", "climb.dem", moded, plain400, "m",
       "Mode of CLIMB.DEM + $8B + LAND.DEM", moded.substr(0, 519) + "\x8B" + plain400},
      {"long mode, M", "climb.dem", longModed, plain400, "m", "Mode of CLIMB.DEM + $8B + LAND.DEM",
       longModed.substr(0, 527) + "\x8B" + plain400},
      {"both demos with mode", "climb.dem", moded, longModed, "", "CLIMB.DEM + LAND.DEM", moded + longModed},
      {"demos longer than one read", "climb.dem", big, big2, "", "CLIMB.DEM + $8B + LAND.DEM",
       big + "\x8B" + big2},
  };
}

TEST(Splice, EveryPlanWritesItsBytesAndShowsItsProposalAndLength) {
  for (const SpliceCase& c : SpliceCases()) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    const std::string firstName = UpperCase(c.firstName);
    t.WriteFile(firstName, c.firstBytes);
    t.WriteFile("LAND.DEM", c.secondBytes);
    auto chooseInputs = [&] {
      Choose(t, '1', c.firstName);
      Choose(t, '2', "land");
      t.Type(c.answer);
    };

    chooseInputs();  // dry at the output menu, the proposal on screen
    RunUntilDry(t);
    EXPECT_EQ(t.Text(18, 10, 20), " Proposed Splice... ");
    EXPECT_EQ(BoxMessage(t), c.proposal);
    EXPECT_EQ(t.Text(2, 39 - static_cast<int>(OutputPrompt.size()) / 2 + 1, OutputPrompt.size()),
              OutputPrompt);

    chooseInputs();  // dry at the completion message
    Choose(t, 'o', "both");
    RunUntilDry(t);
    EXPECT_EQ(t.ReadFile("BOTH.DEM"), c.output);
    EXPECT_EQ(t.Text(18, 10, 20), " Splicing completed ");
    EXPECT_EQ(BoxMessage(t), firstName + " + LAND.DEM to BOTH.DEM [" + std::to_string(c.output.size()) + "]");
    EXPECT_EQ(t.Text(22, 35, 31), " Press spacebar to continue... ");
    EXPECT_EQ(t.ReadFile(firstName), c.firstBytes);
    EXPECT_EQ(t.ReadFile("LAND.DEM"), c.secondBytes);
  }
}

// While each input is copied, the progress box above the message box counts
// up the per cent of that input copied: before the first piece of 64 KiB
// and after each, every step shown through the console as the other
// progress boxes are.
TEST(Splice, ProgressBoxCountsUpEachInputWhileItIsCopied) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(150000, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(70001, 'b'));
  std::vector<std::string> steps;
  t.console.onUpdate = [&](const Screen&) {
    const std::string title = t.Text(10, 6, 20), band = t.Text(12, 28, 15);
    steps.push_back(title.substr(0, title.find(' ', 10)) + "|" + band.substr(0, band.find_last_not_of(' ') + 1));
  };
  const FileSlot first{"CLIMB.DEM", "DEM", 0, 0}, second{"LAND.DEM", "DEM", 0, 0};
  // Dry at the completion message.
  EXPECT_THROW(Splice(t.p, SplicePlan{Marker::No, Marker::Yes}, first, second, "BOTH.DEM"), ScriptRanDry);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       " Copying CLIMB.DEM| Percent:  0", " Copying CLIMB.DEM| Percent:  43",
                       " Copying CLIMB.DEM| Percent:  87", " Copying CLIMB.DEM| Percent:  100",
                       " Copying LAND.DEM| Percent:  0", " Copying LAND.DEM| Percent:  93",
                       " Copying LAND.DEM| Percent:  100"}));
  // The box stays above the completion message.
  EXPECT_EQ(t.Text(10, 6, 19), " Copying LAND.DEM \xCD");
  EXPECT_EQ(t.Text(12, 28, 15), " Percent:  100 ");
  EXPECT_EQ(t.Text(18, 10, 20), " Splicing completed ");
}

// "Mode only" takes the leading mode record of the first demo, 519 or 527
// bytes, whatever follows it: nothing (30, 40), a joint byte (31, 41) or a
// frame that begins with 139 (32, 42); then the joint byte and the second
// demo.
TEST(Splice, ModeOnlyTakesTheLeadingModeRecordOfEveryKind) {
  struct Case {
    int kind;
    std::string first;
    std::size_t modeSize;
  };
  const std::string frame = PlainDemo(100, 'f'), jointFrame = "\x8B" + frame.substr(1);
  const std::vector<Case> cases = {
      {30, ModeRecordOfSize(519) + frame, 519},        {31, ModedDemo(519, 100), 519},
      {32, ModeRecordOfSize(519) + jointFrame, 519},   {40, ModeRecordOfSize(527) + frame, 527},
      {41, ModedDemo(527, 100), 527},                  {42, ModeRecordOfSize(527) + jointFrame, 527},
  };
  const std::string second = PlainDemo(400, 'b');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestProgram t;
    t.WriteFile("CLIMB.DEM", c.first);
    t.WriteFile("LAND.DEM", second);
    ASSERT_EQ(ModeStats(t.p, 1, "CLIMB.DEM", 1), c.kind);
    Choose(t, '1', "climb.dem");
    Choose(t, '2', "land");
    t.Type("m");
    Choose(t, 'o', "both");
    RunUntilDry(t);  // at the completion message
    EXPECT_EQ(t.ReadFile("BOTH.DEM"), c.first.substr(0, c.modeSize) + "\x8B" + second);
    EXPECT_EQ(BoxMessage(t), "CLIMB.DEM + LAND.DEM to BOTH.DEM [" + std::to_string(c.modeSize + 401) + "]");
  }
}

// The examples with the positions of the marker bytes spelled out.
TEST(Splice, MarkerBytesStandWhereTheExamplesPutThem) {
  TestProgram t;
  t.WriteFile("PANEL.MOD", OpaqueModeBody(518));
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
  t.WriteFile("MODED.DEM", ModedDemo(519, 300));

  struct Run {
    std::string first, second, answer, output;
    std::size_t length;
    std::size_t jointPosition;
  };
  for (const Run& r :
       {Run{"panel.mod", "climb", "", "a", 820, 520}, Run{"climb.dem", "land", "", "b", 701, 301},
        Run{"moded.dem", "climb", "m", "c", 820, 520}}) {
    Choose(t, '1', r.first);
    Choose(t, '2', r.second);
    t.Type(r.answer);
    Choose(t, 'o', r.output);
    t.Type(" ");
    Utility(t.p);
    const std::string out = t.ReadFile(UpperCase(r.output) + ".DEM");
    ASSERT_EQ(out.size(), r.length) << r.first;
    EXPECT_EQ(static_cast<unsigned char>(out[r.jointPosition - 1]), 139) << r.first;
    EXPECT_EQ(out.substr(r.jointPosition), t.ReadFile(UpperCase(r.second) + ".DEM")) << r.first;
  }
  EXPECT_EQ(static_cast<unsigned char>(t.ReadFile("A.DEM")[0]), 138);
  EXPECT_EQ(t.ReadFile("C.DEM").substr(0, 519), ModedDemo(519, 300).substr(0, 519));
  EXPECT_TRUE(t.console.keys.empty());
}

TEST(Splice, CompletionMessageOfTheJoinedExample) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(649, 'b'));
  Choose(t, '1', "climb.dem");
  Choose(t, '2', "land");
  Choose(t, 'o', "both");
  RunUntilDry(t);
  EXPECT_EQ(BoxMessage(t), "CLIMB.DEM + LAND.DEM to BOTH.DEM [950]");
}

TEST(Splice, WholeOrModeQuestionStandsAtRow6) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", ModedDemo(519, 100));
  t.WriteFile("LAND.DEM", PlainDemo(100, 'b'));
  Choose(t, '1', "climb.dem");
  Choose(t, '2', "land");
  RunUntilDry(t);
  EXPECT_EQ(t.Text(7, 29, 43), "(S)plice whole demo or just steal (M)ode? _");
  EXPECT_EQ(t.p.screen.At(6, 1).bg, 0);
}

// A mode file cannot be put in front of a demo that has its own mode record:
// the proposal shows both markers, and the output name once accepted is
// answered with a warning; nothing is written.
TEST(Splice, ModeFileAndModedDemoAreRefusedWithoutWriting) {
  TestProgram t;
  t.WriteFile("PANEL.MOD", OpaqueModeBody(518));
  t.WriteFile("LAND.DEM", ModedDemo(519, 100));
  const auto before = t.DirectoryNames();

  Choose(t, '1', "panel.mod");
  Choose(t, '2', "land");
  RunUntilDry(t);
  EXPECT_EQ(BoxMessage(t), "$8A + PANEL.MOD + $8B + LAND.DEM");

  Choose(t, '1', "panel.mod");
  Choose(t, '2', "land");
  Choose(t, 'o', "out");
  RunUntilDry(t);
  EXPECT_EQ(BoxMessage(t), "Mode file and moded demo cannot be spliced");
  EXPECT_EQ(t.Text(18, 10, 10), " WARNING! ");

  Choose(t, '1', "panel.mod");
  Choose(t, '2', "land");
  Choose(t, 'o', "out");
  t.Type(" ");
  Utility(t.p);
  EXPECT_EQ(t.DirectoryNames(), before);
}

// The same pair onto an existing demo whose overwrite is agreed: the refusal
// comes before any file is opened, so the old demo stays byte for byte.
TEST(Splice, ModeFileAndModedDemoLeaveAnOldOutputAnsweredYes) {
  TestProgram t;
  t.WriteFile("PANEL.MOD", OpaqueModeBody(518));
  t.WriteFile("LAND.DEM", ModedDemo(519, 100));
  const std::string old = ModedDemo(527, 200);
  t.WriteFile("OUT.DEM", old);
  const auto before = t.DirectoryNames();
  Choose(t, '1', "panel.mod");
  Choose(t, '2', "land");
  Choose(t, 'o', "out");
  t.Type("y");
  RunUntilDry(t);
  EXPECT_EQ(t.Text(9, 46, 26), "Overwrite OUT.DEM? (Y/N) Y");
  EXPECT_EQ(BoxMessage(t), "Mode file and moded demo cannot be spliced");
  EXPECT_EQ(t.ReadFile("OUT.DEM"), old);

  Choose(t, '1', "panel.mod");
  Choose(t, '2', "land");
  Choose(t, 'o', "out");
  t.Type("y ");
  Utility(t.p);
  EXPECT_TRUE(t.console.keys.empty());
  EXPECT_EQ(t.ReadFile("OUT.DEM"), old);
  EXPECT_EQ(t.DirectoryNames(), before);
}

// The output is written beside the old demo, which stays as it was when the
// copy fails: an input that is not a regular file is refused before the
// first byte is copied, and a write that fails half-way (here past a file
// size limit, as on a full disk) leaves no temporary file either.
TEST(Splice, FailedCopyLeavesTheOldOutputAsItWas) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(150000, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(3000, 'b'));
  std::filesystem::create_directory(t.dir.path() / "DIR.DEM");
  t.WriteFile("OUT.DEM", "old");
  const auto before = t.DirectoryNames();
  const FileSlot first{"CLIMB.DEM", "DEM", 0, 0}, second{"LAND.DEM", "DEM", 0, 0}, directory{"DIR.DEM", "DEM", 0, 0};
  const SplicePlan plan{Marker::No, Marker::Yes};
  EXPECT_EQ(ErrorCodeOf([&] { Splice(t.p, plan, first, directory, "OUT.DEM"); }), 75);
  EXPECT_EQ(t.Text(18, 10, 13), std::string(13, ' '));  // no part copied
  auto spliceWithSmallFiles = [&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(ErrorCodeOf([&] { Splice(t.p, plan, first, second, "OUT.DEM"); }));
  };
  EXPECT_EXIT(spliceWithSmallFiles(), testing::ExitedWithCode(61), "");
  EXPECT_EQ(t.ReadFile("OUT.DEM"), "old");
  EXPECT_EQ(t.DirectoryNames(), before);
}

// The editor's load of a demo: "" when it reaches the main menu, else the
// message the run ends with.
std::string LoadMessageOf(TestProgram& t, const std::string& name) {
  try {
    LoadDemo(t.p, name);
  } catch (const ProgramEnded& ended) {
    return ended.lastLine;
  }
  return "";
}

// CIRCUIT.DEM ends with a mode record and LANDING.DEM begins with one: the
// second's takes the place of the first's, and the demo loads.
TEST(Splice, BundledCircuitAndLandingLoadBack) {
  const std::filesystem::path examples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";
  const std::string circuit = ReadBytes(examples / "CIRCUIT.DEM"), landing = ReadBytes(examples / "LANDING.DEM");
  TestProgram t;
  t.WriteFile("CIRCUIT.DEM", circuit);
  t.WriteFile("LANDING.DEM", landing);
  auto chooseInputs = [&] {
    Choose(t, '1', "circuit.dem");
    Choose(t, '2', "landing.dem");
  };
  chooseInputs();
  RunUntilDry(t);  // at the output menu
  EXPECT_EQ(BoxMessage(t), "CIRCUIT.DEM (without its last mode) + LANDING.DEM");

  chooseInputs();
  Choose(t, 'o', "cirland");
  RunUntilDry(t);  // at the completion message
  // The last mode record of CIRCUIT.DEM, 527 bytes at 9136, is left out.
  const std::string expected = circuit.substr(0, 9135) + landing;
  ASSERT_EQ(circuit.size(), 9135u + 527u);
  EXPECT_EQ(t.ReadFile("CIRLAND.DEM"), expected);
  EXPECT_EQ(BoxMessage(t), "CIRCUIT.DEM + LANDING.DEM to CIRLAND.DEM [" + std::to_string(expected.size()) + "]");

  EXPECT_EQ(LoadMessageOf(t, "CIRLAND.DEM"), "");
  EXPECT_EQ(t.p.store.FrameCount(), 650);
  EXPECT_EQ(t.p.store.ModeCount(), 5);
  EXPECT_EQ(t.p.store.Mode(3).FilePos, 9136);
  EXPECT_EQ(t.p.store.Mode(3).Frame, 401);
}

// A first demo that ends with a mode record of any kind, with or without a
// mode record in front, before a second demo that begins with one: the
// first's last mode record is left out with its joint byte, and nothing
// else changes.
TEST(Splice, TheFirstDemosLastModeGivesWayToTheSecondsLeadingMode) {
  struct Case {
    const char* what;
    std::string lead;  // of the first demo
    std::string last;  // the mode record that ends it
  };
  const std::string lead = ModeRecord(ModeSize::Long, Joint::Byte);
  const Case cases[] = {
      {"short, ending the file", lead, ModeRecord(ModeSize::Short)},
      {"short with its joint byte", lead, ModeRecord(ModeSize::Short, Joint::Byte)},
      {"long, ending the file", lead, ModeRecord(ModeSize::Long)},
      {"long with its joint byte", lead, ModeRecord(ModeSize::Long, Joint::Byte)},
      {"no mode record in front", "", ModeRecord(ModeSize::Long)},
  };
  const std::string second = Demo({ModeRecord(ModeSize::Short, Joint::Byte), Frames(4)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    const std::string kept = c.lead + Frames(3);
    t.WriteFile("CLIMB.DEM", kept + c.last);
    t.WriteFile("LAND.DEM", second);
    Choose(t, '1', "climb");
    Choose(t, '2', "land");
    Choose(t, 'o', "both");
    RunUntilDry(t);  // at the completion message
    EXPECT_EQ(t.ReadFile("BOTH.DEM"), kept + second);
    EXPECT_EQ(LoadMessageOf(t, "BOTH.DEM"), "");
    EXPECT_EQ(t.p.store.FrameCount(), 7);
    EXPECT_EQ(t.p.store.ModeCount(), c.lead.empty() ? 1 : 2);
  }
}

// Outputs that the loader would refuse or misread at the joint: a warning
// says why, and neither a new output nor a temporary file is written; an
// old output that was to be replaced stays as it was.
TEST(Splice, AnOutputThatWouldNotLoadIsRefusedAndNothingIsWritten) {
  std::string pairInMode = ModeRecord(ModeSize::Long, Joint::Byte);
  pairInMode[2] = '\x80', pairInMode[3] = '\x82';  // opaque bytes that happen to read as a frame's start
  const std::string ends41 = Demo({Frames(3), ModeRecord(ModeSize::Long, Joint::Byte)});
  struct Case {
    const char* what;
    std::string firstName, first, second, answer, proposal, message;
  };
  const Case cases[] = {
      {"a last mode with its joint byte, then the joint byte", "climb.dem", ends41, Frames(2), "",
       "CLIMB.DEM + $8B + LAND.DEM",
       "Would not load at " + std::to_string(Frames(3).size() + 1) + ": MODE CHECK MODULE: error code 1"},
      {"a mode file of a whole mode record", "panel.mod", ModeRecord(ModeSize::Short), Frames(2), "",
       "$8A + PANEL.MOD + $8B + LAND.DEM", "Would not load at 1: MODE CHECK MODULE: error code 1"},
      {"a mode only, before bytes ahead of the second demo's first frame", "climb.dem",
       Demo({ModeRecord(ModeSize::Short, Joint::Byte), Frames(2)}), "xyz" + Frames(2), "m",
       "Mode of CLIMB.DEM + $8B + LAND.DEM", "Would not load at 1: MODE CHECK MODULE: error code 1"},
      {"a second demo's mode that the last frame reads as a frame", "climb.dem", Frames(2),
       Demo({pairInMode, Frames(2)}), "", "CLIMB.DEM + LAND.DEM",
       "Would not load: the second demo is not read from its start"},
      {"a second file that the last frame takes in whole", "climb.dem", Frames(2), std::string(30, '\x05'), "",
       "CLIMB.DEM + $8B + LAND.DEM", "Would not load: the second demo is not read from its start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.WriteFile(UpperCase(c.firstName), c.first);
    t.WriteFile("LAND.DEM", c.second);
    t.WriteFile("OUT.DEM", "old");
    const auto before = t.DirectoryNames();
    auto chooseInputs = [&] {
      Choose(t, '1', c.firstName);
      Choose(t, '2', "land");
      t.Type(c.answer);
    };
    auto chooseAll = [&] {
      chooseInputs();
      Choose(t, 'o', "out");
      t.Type("y");
    };
    chooseInputs();
    RunUntilDry(t);  // at the output menu
    EXPECT_EQ(BoxMessage(t), c.proposal);

    chooseAll();
    RunUntilDry(t);  // at the warning
    EXPECT_EQ(t.Text(18, 10, 10), " WARNING! ");
    EXPECT_EQ(BoxMessage(t), c.message);
    EXPECT_EQ(t.Text(22, 35, 31), " Press spacebar to continue... ");

    chooseAll();
    t.Type(" ");
    Utility(t.p);  // back to the load menu after the space
    EXPECT_TRUE(t.console.keys.empty());
    EXPECT_EQ(t.ReadFile("OUT.DEM"), "old");
    EXPECT_EQ(t.DirectoryNames(), before);
  }
}

struct RefusalCase {
  const char* what;
  std::string keys;  // each line ends with Enter
  std::string message;
};

TEST(Utility, RefusedNamesGiveTheirWarnings) {
  const std::string inputs = "1climb.dem\n2land\n";
  const std::string longName(60, 'x');
  const std::vector<RefusalCase> cases = {
      {"first file without extension, neither demo nor mode", "1panel\n", "PANEL.MOD: Improper selection"},
      {"first file of another extension", "1climb.xyz\n", "Must be demo or mode"},
      {"missing mode file", "1land.mod\n", "LAND.MOD: Improper selection"},
      {"name too long", "1toolongname.dem\n", "toolongname: Improper selection"},
      {"name refused whole, cut to fit the box", "1" + longName + ".dem\n",
       std::string(53, 'x') + ": Improper selection"},
      {"second file as mode file", "2land.mod\n", "Must be demo"},
      {"missing second demo", "2missing\n", "MISSING.DEM: Improper selection"},
      {"output is the first input", inputs + "oclimb\n", "CLIMB.DEM: Improper selection"},
      {"output is the first input, other extension", inputs + "oclimb.mod\n",
       "CLIMB.DEM: Improper selection"},
      {"output is the first input, typed in full", inputs + "oCLIMB.DEM\n", "CLIMB.DEM: Improper selection"},
      {"output is the second input", inputs + "oLand\n", "LAND.DEM: Improper selection"},
      {"output name with a wildcard", inputs + "o*\n", "*: Improper selection"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
    t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
    const auto before = t.DirectoryNames();
    for (char key : c.keys) t.Key(key == '\n' ? Enter : std::string(1, key));
    RunUntilDry(t);
    EXPECT_EQ(t.Text(18, 10, 10), " WARNING! ");
    EXPECT_EQ(BoxMessage(t), c.message);
    EXPECT_EQ(t.Text(22, 35, 31), " Press spacebar to continue... ");
    EXPECT_EQ(t.DirectoryNames(), before);
  }
}

TEST(Utility, WarningTakesOnlyTheSpaceBarAndTheMenuShowsTheNameAsTyped) {
  TestProgram t;
  Choose(t, '1', "climb.xyz");
  t.Type("y ");
  RunUntilDry(t);
  // The y is refused with its two tones; the space closes the box and the
  // input menu is shown again.
  const auto& tones = t.speaker.tones;
  ASSERT_GE(tones.size(), 5u);
  EXPECT_EQ(tones[tones.size() - 2], std::make_pair(200.0, 1.0));
  EXPECT_EQ(tones.back(), std::make_pair(100.0, 1.0));
  EXPECT_EQ(t.Text(1, 5, 13), "Splicing Menu");
  EXPECT_EQ(StatusLine(t, 14), "1:climb.xyz 2:");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

// A second file refused after a good one leaves that slot empty: choosing
// the first file then does not end the input menu.
TEST(Utility, RefusedSecondFileUnselectsTheSlot) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
  Choose(t, '2', "land");
  Choose(t, '2', "land.mod");
  t.Type(" ");
  Choose(t, '1', "climb.dem");
  RunUntilDry(t);
  EXPECT_EQ(t.Text(2, 39 - static_cast<int>(InputPrompt.size()) / 2 + 1, InputPrompt.size()), InputPrompt);
  EXPECT_EQ(StatusLine(t, 23), " 1:CLIMB.DEM 2:land.mod");
}

TEST(Utility, SecondDemoWithoutExtensionIsTaken) {
  TestProgram t;
  t.WriteFile("climb.dem", PlainDemo(300, 'a'));
  t.WriteFile("land.dem", PlainDemo(400, 'b'));
  Choose(t, '1', "Climb.Dem");
  Choose(t, '2', "land");
  RunUntilDry(t);  // at the output menu
  EXPECT_EQ(StatusLine(t, 23), " 1:CLIMB.DEM 2:LAND.DEM");
  EXPECT_EQ(t.Text(1, 5, 13), "Splicing Menu");
}

// The first name without an extension: NAME.DEM where that demo exists
// (and is not empty), otherwise NAME.MOD.
TEST(Utility, FirstNameWithoutExtensionIsTheDemoWhereOneExistsElseTheModeFile) {
  struct Case {
    std::string typed, status;
  };
  const Case cases[] = {
      {"climb", "1:CLIMB.DEM 2:"}, {"panel", "1:PANEL.MOD 2:"}, {"Both", "1:BOTH.DEM 2:"},
      {"empty", "1:EMPTY.MOD 2:"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
    t.WriteFile("PANEL.MOD", OpaqueModeBody(518));
    t.WriteFile("BOTH.DEM", PlainDemo(300, 'a'));
    t.WriteFile("BOTH.MOD", OpaqueModeBody(518));
    t.WriteFile("EMPTY.DEM", "");
    t.WriteFile("EMPTY.MOD", OpaqueModeBody(526));
    const auto before = t.DirectoryNames();
    Choose(t, '1', c.typed);
    RunUntilDry(t);  // at the input menu, the first slot selected
    EXPECT_EQ(StatusLine(t, static_cast<int>(c.status.size())), c.status) << c.typed;
    EXPECT_EQ(t.Text(2, 39 - static_cast<int>(InputPrompt.size()) / 2 + 1, InputPrompt.size()), InputPrompt);
    EXPECT_EQ(t.DirectoryNames(), before);
  }
}

TEST(Utility, OutputIsAlwaysADemo) {
  struct Case {
    std::string first, output, written;
  };
  for (const Case& c : {Case{"climb.dem", "out.xyz", "OUT.DEM"}, Case{"climb.mod", "climb", "CLIMB.DEM"}}) {
    TestProgram t;
    t.WriteFile(UpperCase(c.first), OpaqueModeBody(518));
    t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
    Choose(t, '1', c.first);
    Choose(t, '2', "land");
    Choose(t, 'o', c.output);
    t.Type(" ");
    Utility(t.p);
    EXPECT_TRUE(t.FileExists(c.written)) << c.output;
    EXPECT_EQ(t.DirectoryNames().size(), 3u) << c.output;
  }
}

// Two plain demos and an old output of the given name, chosen up to the
// overwrite question.
void ChooseOverAnOldOutput(TestProgram& t, const std::string& oldName) {
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
  t.WriteFile(oldName, "old");
  Choose(t, '1', "climb.dem");
  Choose(t, '2', "land");
  Choose(t, 'o', "out");
}

TEST(Utility, OverwriteQuestionAndNoKeepTheOldDemo) {
  TestProgram t;
  ChooseOverAnOldOutput(t, "OUT.DEM");
  const auto before = t.DirectoryNames();
  RunUntilDry(t);
  EXPECT_EQ(t.Text(9, 46, 26), "Overwrite OUT.DEM? (Y/N) _");
  EXPECT_EQ(t.p.screen.At(8, 1).bg, 0);

  ChooseOverAnOldOutput(t, "OUT.DEM");
  t.Type("n");
  RunUntilDry(t);  // back at the output menu on a cleared work area
  EXPECT_EQ(t.Text(2, 39 - static_cast<int>(OutputPrompt.size()) / 2 + 1, OutputPrompt.size()), OutputPrompt);
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.ReadFile("OUT.DEM"), "old");
  EXPECT_EQ(t.DirectoryNames(), before);
}

// Yes replaces the existing demo, found in any letter case, in place.
TEST(Utility, OverwriteYesReplacesTheOldDemo) {
  TestProgram t;
  ChooseOverAnOldOutput(t, "out.dem");
  const auto before = t.DirectoryNames();
  t.Type("y ");
  Utility(t.p);
  EXPECT_EQ(t.ReadFile("out.dem"), PlainDemo(300, 'a') + "\x8B" + PlainDemo(400, 'b'));
  EXPECT_EQ(t.DirectoryNames(), before);
  EXPECT_TRUE(t.console.keys.empty());
}

TEST(Utility, EscInEitherMenuWritesNothing) {
  for (const std::string keys :
       {"\x1b", "1climb.dem\n\x1b", "1climb.dem\n2land\n\x1b", "1climb.dem\n2land\nd\x1b"}) {
    TestProgram t;
    t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
    t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
    const auto before = t.DirectoryNames();
    for (char key : keys) t.Key(key == '\n' ? Enter : std::string(1, key));
    Utility(t.p);
    EXPECT_TRUE(t.console.keys.empty());
    EXPECT_EQ(t.DirectoryNames(), before);
    EXPECT_EQ(t.p.shell.LastMenuTitle, "Splicing Menu");
  }
}

// Esc at a name prompt goes back to its menu with no warning, the slot as
// it was; Esc in the output menu then leaves the utility.
TEST(Utility, EscAtANamePromptGoesBackToItsMenuAndKeepsTheSlot) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.WriteFile("LAND.DEM", PlainDemo(400, 'b'));
  const auto before = t.DirectoryNames();
  Choose(t, '1', "climb.dem");
  for (const char* typed : {"1land", "2", "2land\n" "oout"}) {
    for (const char* key = typed; *key; ++key) t.Key(*key == '\n' ? Enter : std::string(1, *key));
    t.Key(Esc);
  }
  t.Key(Esc);
  std::vector<std::string> statusLines;
  t.console.onWait = [&](const Screen& screen) {
    EXPECT_EQ(screen.RowText(18).find("WARNING!"), std::string::npos);
    const std::string row = screen.RowText(3, 1, 78);
    if (row.substr(4, 15) == "Enter choice: _") statusLines.push_back(row.substr(row.rfind(" 1:") + 1));
  };
  Utility(t.p);
  EXPECT_EQ(statusLines, (std::vector<std::string>{"1: 2:", "1:CLIMB.DEM 2:", "1:CLIMB.DEM 2:", "1:CLIMB.DEM 2:",
                                                   "1:CLIMB.DEM 2:LAND.DEM", "1:CLIMB.DEM 2:LAND.DEM"}));
  EXPECT_TRUE(t.console.keys.empty());
  EXPECT_EQ(t.DirectoryNames(), before);
  for (const auto& tone : t.speaker.tones) EXPECT_NE(tone.first, 2000.0);  // no question, no warning
}

TEST(Utility, ListingsShowTheMatchingFilesOrFailWith53) {
  TestProgram t;
  t.WriteFile("CLIMB.DEM", PlainDemo(300, 'a'));
  t.Type("d");
  RunUntilDry(t);
  EXPECT_EQ(t.Text(5, 1, 12), "CLIMB   .DEM");
  EXPECT_FALSE(t.p.screen.ScrollRegionSet());

  t.Type("m");
  EXPECT_EQ(ErrorCodeOf([&] { Utility(t.p); }), 53);
}

}  // namespace
}  // namespace korvane::test
