// korvane-dem edit and splice against the editor: the same session of keys
// and answers driven through the editor's screens and given as steps and
// options to the tool give the same bytes; the tool's refusals and errors
// write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "demtool/text_form.h"
#include "editor/shell/main_program.h"
#include "engine/frame_changes.h"
#include "engine/steps_file.h"
#include "platform/cp437.h"
#include "support/demo_builder.h"
#include "support/demtool_fixtures.h"
#include "support/demtool_run.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path Examples = fs::path(KORVANE_SOURCE_DIR) / "examples";

// Each step is carried out twice: QueueKeys turns it into keys for the editor, ToolArgs into
// arguments for the tool. A new option must be added to both, or the two results are not
// comparable.
struct Step {
  std::string option;  // --import, --comment, --keys-of, --clear-keys, --mark, --unmark, --translate
  std::string value;   // for the first three: LIST, N=TEXT, N=CODES
};

// The two question flags describe what the editor will do, not what is asked of it. A wrong one
// shifts the queued answers by a key, so later prompts receive keys meant for others.
struct Session {
  std::string name;
  std::string demo;  // a sample demo of examples/
  std::vector<Step> steps;
  bool noModes = false, centre = false, startup = false;
  bool modesQuestion = false;  // the editor asks whether to save the modes
  bool improperCuts = false;   // the save warns that it writes the whole demo
  // GoogleTest finds this function by argument-dependent lookup and prints the session's name
  // instead of its raw bytes.
  friend void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }
};

// The lists the sessions import besides the sample CLIMB.BRD.
const std::string LandingList = "10,turb(high)\r\n60,turb(off)\r\n70,\"gear down\"\r\n-1,end\r\n";
// The record that ends a list is one with a negative frame number; -5 serves as well as the -1 of
// the other lists.
const std::string SharedList = "3,spin(right)\r\n33,spin(off)\r\n-5,x\r\n";
// A list written in UTF-8: é and ½ are 130 and 171 in code page 437.
const std::string Utf8List = "5,\"flaps \u00e9, gear\"\r\n9,\u00bd power\r\n-1,end\r\n";

void CopyInputs(const fs::path& dir, const std::string& demo) {
  WriteBytes(dir / demo, ReadBytes(Examples / demo));
  WriteBytes(dir / "CLIMB.BRD", ReadBytes(Examples / "CLIMB.BRD"));
  WriteBytes(dir / "KORVANE.KEY", ReadBytes(Examples / "KORVANE.KEY"));
  WriteBytes(dir / "LANDING.BRD", LandingList);
  WriteBytes(dir / "universe.brd", SharedList);
  WriteBytes(dir / "CIRCUIT.BRD", Utf8List);
}

// The frame menu's go-to, then the frame editor's replacement.
void EditFrame(TestProgram& t, const std::string& value, const std::string& which) {
  // The split is at the first equals sign, so the text after it may hold others. The callers must
  // give one.
  const std::size_t equals = value.find('=');
  t.Type("vf");
  t.TypeLine(value.substr(0, equals));
  t.Type("e" + which);
  t.TypeLine(value.substr(equals + 1));
  // Esc leaves the view for the main menu, where the keys of the next step are expected.
  t.Key(Esc);
}

// The keys of the session at the load menu, the main menu and the save menu.
void QueueKeys(TestProgram& t, const Session& s) {
  t.Type("s");
  // The name is typed without its extension.
  t.TypeLine(s.demo.substr(0, s.demo.find('.')));
  // This follows whether the editor holds changes made since the last translation, which decides
  // whether it asks one more question at the save. Clearing keys and marking do not count as such
  // changes.
  bool untranslated = false;
  for (const Step& step : s.steps) {
    // The Tab key imports the shared list universe.brd, and "i" the list with the demo's own name.
    if (step.option == "--import") t.Key(step.value == "universe.brd" ? std::string(1, TabKey) : "i");
    if (step.option == "--comment") EditFrame(t, step.value, "c");
    if (step.option == "--keys-of") EditFrame(t, step.value, "k");
    if (step.option == "--clear-keys") {
      t.Key("v");
      t.Key(std::string(1, CtrlKKey));
      t.Key(Esc);
    }
    if (step.option == "--mark") t.Key("m");
    if (step.option == "--unmark") t.Key(std::string(1, CtrlUKey));
    if (step.option == "--translate") t.Key("t");
    if (step.option == "--import" || step.option == "--comment" || step.option == "--keys-of") untranslated = true;
    if (step.option == "--translate") untranslated = false;
  }
  // All answers are queued before the program runs, so their order must be that of the prompts:
  // the untranslated question if it comes, the output name, the modes if asked, centring and the
  // startup demo. The space at the end passes the warning about improper cuts.
  t.Type("s");
  if (untranslated) t.Type("y");
  t.Type("s");
  t.TypeLine("OUT");
  if (s.modesQuestion) t.Type(s.noModes ? "n" : "y");
  t.Type(s.centre ? "y" : "n");
  t.Type(s.startup ? "y" : "n");
  t.Type("y");
  if (s.improperCuts) t.Type(" ");
}

// The tool's value for what the editor was typed: the codes a typed key
// line gives, the characters a comment keeps, given in UTF-8 as a command
// line in a UTF-8 (or the C) locale gives them.
std::string ToolValue(const Step& step) {
  const std::size_t equals = step.value.find('=');
  // The editor accepts a loosely typed line such as "70,80,12.5,300,", while the tool refuses 300
  // and an empty field as no key codes. The typed line is therefore parsed as the editor does and
  // written out as plain codes.
  if (step.option == "--keys-of")
    return step.value.substr(0, equals + 1) + KeySeriesLine(ParseKeySeries(step.value.substr(equals + 1)));
  // The editor keeps only the start of a long comment, where the tool refuses one, so it is cut to
  // the limit first. The cut comes before the change to UTF-8: one byte is one character in code
  // page 437, but é takes two in UTF-8 and could be split.
  if (step.option == "--comment")
    return step.value.substr(0, equals + 1) + Cp437ToUtf8(step.value.substr(equals + 1, CommentLimit));
  return step.value;
}

// The options are shared by ToolArgs and the steps file of the replay, so both runs save in the
// same way.
std::vector<std::string> SaveOptions(const Session& s) {
  std::vector<std::string> args;
  if (s.noModes) args.push_back("--no-modes");
  if (s.centre) args.push_back("--centre");
  if (s.startup) args.push_back("--startup");
  return args;
}

// The steps keep their order, since a translation acts only on the comments entered before it. The
// seed at the end is the editor clock's time in seconds, 10 x 3600 = 36000, so that both make the
// same turbulence.
std::vector<std::string> ToolArgs(const fs::path& dir, const Session& s) {
  std::vector<std::string> args{"edit", (dir / s.demo).string(), "-o", (dir / "OUT.DEM").string()};
  for (const Step& step : s.steps) {
    args.push_back(step.option);
    // Steps without a value add only their option. A list is given by its full path, because the
    // tool runs inside the test process and not in that directory.
    if (!step.value.empty()) args.push_back(step.option == "--import" ? (dir / step.value).string() : ToolValue(step));
  }
  for (const std::string& option : SaveOptions(s)) args.push_back(option);
  // The editor's test clock stands at 10:00:00.
  args.insert(args.end(), {"--seed", "36000"});
  return args;
}

// The flags after the steps stand for no modes, centre, startup, the modes question and improper
// cuts, in that order; one left out is false. In the session with improper cuts, cut(from) stands
// at frame 90 and cut(to) at frame 30, so there is no range to keep and the whole demo is saved.
const Session Sessions[] = {
    {"ImportTranslateCentreStartup", "CLIMB.DEM", {{"--import", "CLIMB.BRD"}, {"--translate", ""}},
     false, true, true, false},
    {"OwnCommandsAndKeysWithoutModes", "CLIMB.DEM",
     {{"--comment", "10=roll(right)"}, {"--comment", "45=roll(off)"}, {"--keys-of", "5=70,80,12.5,300,"},
      {"--comment", "7=full power"}, {"--keys-of", "8=70"}, {"--comment", "8=gear up"}, {"--translate", ""},
      {"--mark", ""}},
     true, false, false, true},
    {"SharedListSpinAndPanels", "CIRCUIT.DEM",
     {{"--import", "universe.brd"}, {"--translate", ""}, {"--unmark", ""}}, false, true, false, false},
    {"ClearKeysMarkUnmarkUntranslated", "CIRCUIT.DEM",
     {{"--clear-keys", ""}, {"--mark", ""}, {"--unmark", ""}, {"--mark", ""},
      {"--comment", "2=a comment that is longer than the seventy characters a typed comment keeps"}},
     false, true, true, true},
    {"TurbulenceFromListAndImproperCuts", "LANDING.DEM",
     {{"--import", "LANDING.BRD"}, {"--comment", "90=cut(from)"}, {"--comment", "30=cut(to)"}, {"--translate", ""}},
     false, false, false, true, true},
    // Characters beyond ASCII typed at the frame editor (in code page 437)
    // and read from a list written in UTF-8.
    {"AccentsTypedAndFromAUtf8List", "CIRCUIT.DEM",
     {{"--import", "CIRCUIT.BRD"}, {"--comment", "7=caf\x82 \xab \xf8"}},
     false, false, false, true},
    {"CutRangeSecondTranslation", "LANDING.DEM",
     {{"--comment", "20=cut(from)"}, {"--comment", "200=cut(to)"}, {"--translate", ""},
      {"--comment", "25=turb(low)"}, {"--comment", "50=turb(off)"}, {"--translate", ""}},
     true, true, false, true},
};

class EditAgainstEditor : public testing::TestWithParam<Session> {};

// Each session is carried out three times, in three directories: by keys in the editor, by options
// of the tool, and by a steps file made from the editor's history. All three must write the same
// bytes.
TEST_P(EditAgainstEditor, SameBytesAsTheEditorsSave) {
  const Session& s = GetParam();
  TestProgram t;
  CopyInputs(t.dir.path(), s.demo);
  QueueKeys(t, s);
  const ProgramEnded ended = RunProgram(t.p);
  // The closing line shows that the keys led through the save to a regular exit, not to an error
  // on the way.
  ASSERT_EQ(ended.lastLine, "KORVANE v 1.0: successful exit");
  // Keys left over mean that a prompt the session counted on never came, so the bytes compared
  // below would prove little.
  ASSERT_TRUE(t.console.keys.empty()) << "keys left over";

  // The tool works in a directory of its own, so it can neither meet the editor's OUT.DEM, which
  // it would refuse to replace, nor be compared with it by mistake.
  TemporaryDirectory tool;
  CopyInputs(tool.path(), s.demo);
  const ToolRun run = RunInProcess(ToolArgs(tool.path(), s));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = t.ReadFile("OUT.DEM");
  EXPECT_EQ(ReadBytes(tool.path() / "OUT.DEM"), saved);
  // The startup demo fs4.dem must appear when it was asked for and must be absent when it was not.
  EXPECT_EQ(fs::exists(tool.path() / "fs4.dem"), s.startup);
  if (s.startup) {
    EXPECT_EQ(ReadBytes(tool.path() / "fs4.dem"), t.ReadFile("fs4.dem"));
  }
  // The output goes through the text form and back unchanged.
  EXPECT_EQ(BuildDemo(DumpDemo(saved)), saved);

  // The editor's history written as a steps file, with the save options
  // after it, replays to the same bytes, the turbulence's seed with it; its
  // lists are found beside it.
  TemporaryDirectory replay;
  CopyInputs(replay.path(), s.demo);
  // The steps are taken from what the editor recorded while the keys were played, not from the
  // session's table, so the recording is tested as well.
  std::string steps = StepsFileText(t.p.history, s.demo);
  // A steps file holds one option on each line.
  for (const std::string& option : SaveOptions(s)) steps += option + "\n";
  WriteBytes(replay.path() / "SESSION.STP", steps);
  const ToolRun replayed = RunInProcess({"edit", (replay.path() / s.demo).string(), "-o",
                                         (replay.path() / "OUT.DEM").string(), "--steps",
                                         (replay.path() / "SESSION.STP").string()});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(ReadBytes(replay.path() / "OUT.DEM"), saved);
}

// The session's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Sessions, EditAgainstEditor, testing::ValuesIn(Sessions),
                         [](const testing::TestParamInfo<Session>& run) { return run.param.name; });

TEST(DemToolEdit, WithoutAMacroListItTranslatesWithoutMacrosAndSaysSo) {
  TemporaryDirectory dir;
  CopyInputs(dir.path(), "CLIMB.DEM");
  fs::remove(dir.path() / "KORVANE.KEY");
  const ToolRun run = RunInProcess({"edit", (dir.path() / "CLIMB.DEM").string(), "-o",
                                    (dir.path() / "OUT.DEM").string(), "--translate", "--seed", "1"});
  // Without --keys a missing list is only noted and the edit goes on. A list that is there but
  // broken ends the edit, as the table of refusals below shows.
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("translating without MACRO commands"), std::string::npos) << run.err;
  // "gear up" stays a comment when there is no MACRO of that name.
  EXPECT_NE(ReadBytes(dir.path() / "OUT.DEM").find("gear up"), std::string::npos);
}

TEST(DemToolEdit, AMacroListNamedByKeysStandsForTheOneBesideTheInput) {
  // Only the first directory holds a KORVANE.KEY. The second has the same list under another name,
  // so equal outputs show that --keys was followed.
  TemporaryDirectory beside, elsewhere;
  CopyInputs(beside.path(), "CLIMB.DEM");
  WriteBytes(elsewhere.path() / "CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
  WriteBytes(elsewhere.path() / "macros.txt", ReadBytes(Examples / "KORVANE.KEY"));
  // The seed is fixed because the demo has turbulence, and two runs with different seeds could
  // differ for that reason alone.
  const std::vector<std::string> steps{"--comment", "5=gear up", "--translate", "--seed", "7"};
  std::vector<std::string> own{"edit", (beside.path() / "CLIMB.DEM").string(), "-o",
                               (beside.path() / "OUT.DEM").string()};
  std::vector<std::string> named{"edit", (elsewhere.path() / "CLIMB.DEM").string(), "-o",
                                 (elsewhere.path() / "OUT.DEM").string(), "--keys",
                                 (elsewhere.path() / "macros.txt").string()};
  own.insert(own.end(), steps.begin(), steps.end());
  named.insert(named.end(), steps.begin(), steps.end());
  ASSERT_EQ(RunInProcess(own).status, 0);
  const ToolRun run = RunInProcess(named);
  ASSERT_EQ(run.status, 0);
  // No note about missing MACRO commands may appear, for the named list takes the place of the one
  // that is not there.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes(elsewhere.path() / "OUT.DEM"), ReadBytes(beside.path() / "OUT.DEM"));
}

// The loader's messages that do not end the load are notes; the demo is
// saved as the editor saves it after them.
TEST(DemToolEdit, LoadMessagesThatGoOnAreNotes) {
  TemporaryDirectory dir;
  // The frame after the mode begins 128, 131.
  WriteBytes(dir.path() / "ODD.DEM", Demo({Frame({.x = 1}), ModeRecord(ModeSize::Short, Joint::Byte),
                                           Frame({.second = 131, .x = 2}), Frame({.x = 3})}));
  const ToolRun run =
      RunInProcess({"edit", (dir.path() / "ODD.DEM").string(), "-o", (dir.path() / "OUT.DEM").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "korvane-dem: note: " + (dir.path() / "ODD.DEM").string() + ": LOAD MODULE: error code - 3\n");
  // Nothing is lost on the way: three frames of 20 bytes and a short mode record of 519 with its
  // joint byte make 580.
  EXPECT_EQ(ReadBytes(dir.path() / "OUT.DEM").size(), 3 * 20 + 520u);
}

TEST(DemToolEdit, RefusalsAndErrorsWriteNothingAndKeepTheOldFiles) {
  struct Case {
    std::string name;
    std::vector<std::string> args;  // after "edit IN.DEM -o OUT.DEM"
    int status;
    std::string message;
    std::string stepsFile = {};  // written as STEPS.STP when given
  };
  const std::string broken = "1,a\r\n2,b\r\n";  // no record with a negative frame number
  // An @ stands for the test's directory. Status 2 is for arguments that are wrong whatever the
  // demo holds, status 1 for trouble with the files or this demo. So frame 2001, beyond what a
  // demo can have, gives 2, while 301 gives 1, since only loading CLIMB.DEM shows that it ends at
  // 300.
  const Case cases[] = {
      {"list past its end", {"--force", "--import", "@/LIST.BRD"}, 1,
       "korvane-dem: error 62: input past end of file in the comment list @/LIST.BRD\n"},
      {"missing list", {"--force", "--import", "@/NONE.BRD"}, 1,
       "korvane-dem: error 53: file not found in the comment list @/NONE.BRD\n"},
      {"old output without --force", {"--mark"}, 1, "korvane-dem: @/OUT.DEM exists: give --force to replace it\n"},
      {"broken MACRO list", {"--force", "--translate", "--keys", "@/LIST.BRD"}, 1,
       "korvane-dem: error 62: input past end of file in the MACRO list @/LIST.BRD\n"},
      {"frame outside the demo", {"--force", "--comment", "301=x"}, 1,
       "korvane-dem: --comment 301=x: N must be a frame of the demo, 1 to 300\n"},
      {"frame without a number", {"--force", "--keys-of", "x=70"}, 2,
       "korvane-dem: --keys-of x=70: give N=CODES, N a frame number from 1 to 2000\n"},
      {"a frame no demo holds", {"--force", "--keys-of", "2001=70"}, 2,
       "--keys-of 2001=70: give N=CODES, N a frame number from 1 to 2000"},
      {"a comment without its frame", {"--force", "--comment", "gear up"}, 2,
       "--comment gear up: give N=TEXT, N a frame number from 1 to 2000"},
      {"a bad frame number is told before the question of replacing", {"--comment", "0=x"}, 2,
       "--comment 0=x: give N=TEXT, N a frame number from 1 to 2000"},
      {"a seed past the range of numbers", {"--force", "--translate", "--seed", "1e400"}, 2,
       "--seed 1e400: the seed must be a number of seconds"},
      {"a seed too small for a number", {"--force", "--seed", "1e-400", "--translate"}, 2,
       "--seed 1e-400: the seed must be a number of seconds"},
      {"a seed that is no number", {"--force", "--seed", "nan", "--translate"}, 2,
       "--seed nan: the seed must be a number of seconds"},
      {"an endless seed", {"--force", "--seed", "-inf", "--translate"}, 2,
       "--seed -inf: the seed must be a number of seconds"},
      // ä is 132 in code page 437, which would open a comment.
      {"a comment the loader would not read back", {"--force", "--comment", "5=aäb"}, 1,
       "korvane-dem: note: changes after the last --translate (or without one) are saved untranslated\n"
       "korvane-dem: @/OUT.DEM: Frame 5 has code 0 or 132 in its comment; nothing is written\n"},
      {"option without its value", {"--force", "--comment"}, 2, "--comment"},
      {"unknown option", {"--force", "--bogus"}, 2, "unknown option \"--bogus\" for edit"},
      {"a key code past 255", {"--force", "--keys-of", "8=70,300"}, 2,
       "korvane-dem: --keys-of 8=70,300: \"300\" is no key code for frame 8 (a whole number from 0 to 255, not 132)"},
      {"a key code that is no number", {"--force", "--keys-of", "8=x"}, 2, "\"x\" is no key code for frame 8"},
      {"key code 132", {"--force", "--keys-of", "8=70,132"}, 2, "\"132\" is no key code for frame 8"},
      {"an empty field", {"--force", "--keys-of", "8=70,,80"}, 2, "\"\" is no key code for frame 8"},
      {"a comment longer than the editor keeps", {"--force", "--comment", "5=" + std::string(80, 'x')}, 2,
       "the comment for frame 5 has 80 characters; the editor keeps 70 at most"},
      {"a bad value is told before the question of replacing", {"--keys-of", "8=300"}, 2, "\"300\" is no key code"},
      {"an unknown step in a steps file", {"--force", "--steps", "@/STEPS.STP"}, 2,
       "@/STEPS.STP:3: \"--bogus\" is no step of edit", "--mark\n# a comment\n--bogus\n"},
      {"a bad value in a steps file", {"--force", "--mark", "--steps", "@/STEPS.STP"}, 2,
       "@/STEPS.STP:2: --keys-of 3=999: \"999\" is no key code for frame 3", "--translate\r\n--keys-of 3=999\r\n"},
      {"a step without its value in a steps file", {"--force", "--steps", "@/STEPS.STP"}, 2,
       "@/STEPS.STP:1: \"--comment\" is no step of edit, or needs a value", "--comment\n"},
      {"a steps file naming another", {"--force", "--steps", "@/STEPS.STP"}, 2,
       "@/STEPS.STP:1: a steps file cannot name another", "--steps STEPS.STP\n"},
      {"a frame outside the demo in a steps file", {"--force", "--steps", "@/STEPS.STP"}, 1,
       "korvane-dem: @/STEPS.STP:1: --comment 999=x: N must be a frame of the demo, 1 to 300\n", "--comment 999=x\n"},
      {"a missing list in a steps file", {"--force", "--steps", "@/STEPS.STP"}, 1,
       "korvane-dem: @/STEPS.STP:2: error 53: file not found in the comment list @/NONE.BRD\n",
       "--mark\n--import NONE.BRD\n"},
      {"a list past its end in a steps file", {"--force", "--steps", "@/STEPS.STP"}, 1,
       "korvane-dem: @/STEPS.STP:1: error 62: input past end of file in the comment list @/LIST.BRD\n",
       "--import LIST.BRD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory dir;
    const std::string at = dir.path().string();
    WriteBytes(dir.path() / "CLIMB.DEM", ReadBytes(Examples / "CLIMB.DEM"));
    WriteBytes(dir.path() / "LIST.BRD", broken);
    WriteBytes(dir.path() / "OUT.DEM", "old");
    // All rows are run with --startup, so an old startup demo is laid out too: a refusal must
    // spare it like the main output.
    WriteBytes(dir.path() / "fs4.dem", "old startup");
    if (!c.stepsFile.empty()) WriteBytes(dir.path() / "STEPS.STP", c.stepsFile);
    std::vector<std::string> args{"edit", at + "/CLIMB.DEM", "-o", at + "/OUT.DEM", "--startup"};
    for (std::string arg : c.args) {
      // Only an @ at the start of an argument is replaced, so one inside a comment's text would
      // stay.
      if (arg[0] == '@') arg = at + arg.substr(1);
      args.push_back(arg);
    }
    const ToolRun run = RunInProcess(args);
    EXPECT_EQ(run.status, c.status);
    std::string message = c.message;
    // The search begins again from the start after each replacement, so the loop ends only if the
    // directory's path has no @ itself.
    for (std::size_t p = message.find('@'); p != std::string::npos; p = message.find('@'))
      message.replace(p, 1, at);
    // For status 1 the whole of standard error is compared, so a note too many would fail. For
    // status 2 a part is enough, since a hint at the help may surround it.
    if (c.status == 1) {
      EXPECT_EQ(run.err, message);
    } else {
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(dir.path() / "OUT.DEM"), "old");
    EXPECT_EQ(ReadBytes(dir.path() / "fs4.dem"), "old startup");
    // The four files are the demo, the list and the two old outputs; a steps file makes the fifth.
    EXPECT_EQ(FilesIn(dir.path()).size(), c.stepsFile.empty() ? 4u : 5u) << "no temporary left";
  }
}

TEST(DemToolEdit, DemosTheLoaderRefusesEndWithItsMessage) {
  // The first demo begins with a byte that opens no record. The second opens a mode record with
  // byte 138, but what follows is no known mode.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(200, 'A'), "LOAD MODULE: error code - 2"},
      {Demo({std::string(1, '\x8a') + std::string(600, '\x01')}), "MODE CHECK MODULE: error code 1"},
  };
  for (const auto& [bytes, message] : cases) {
    TemporaryDirectory dir;
    WriteBytes(dir.path() / "BAD.DEM", bytes);
    const ToolRun run =
        RunInProcess({"edit", (dir.path() / "BAD.DEM").string(), "-o", (dir.path() / "OUT.DEM").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // The output must not exist even as an empty file, so it may not be opened before the load has
    // succeeded.
    EXPECT_FALSE(fs::exists(dir.path() / "OUT.DEM"));
  }
}

TEST(DemToolEdit, TheOutputMayNotBeTheInput) {
  TemporaryDirectory dir;
  const std::string demo = (dir.path() / "CLIMB.DEM").string();
  WriteBytes(demo, ReadBytes(Examples / "CLIMB.DEM"));
  // --force allows an existing output to be replaced, but not when that output is the demo being
  // read.
  const ToolRun run = RunInProcess({"edit", demo, "-o", demo, "--force", "--mark"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvane-dem: " + demo + " is the input demo\n");
  EXPECT_EQ(ReadBytes(demo), ReadBytes(Examples / "CLIMB.DEM"));
}

// One row of the splicing utility's plan: the two files, the answer to its
// question when it asks, and the proposal.
struct SpliceRow {
  std::string name;
  std::string first, firstBytes, secondBytes;
  // asks is true where the first demo has a mode and the second has none, the one case where the
  // utility must be told what to take. modeOnly is then the answer, and it also gives the tool its
  // --mode-only.
  bool asks = false, modeOnly = false;
  std::string proposal;  // with @1 and @2 for the two paths
  // A refused row still has a proposal; it is the result of joining the files as proposed that
  // would not load.
  bool refused = false;
  friend void PrintTo(const SpliceRow& row, std::ostream* os) { *os << row.name; }
};

std::string WithMode(int frames) { return Demo({ModeRecord(ModeSize::Long, Joint::Byte), Frames(frames)}); }
std::string WithoutMode(int frames) { return Frames(frames); }

// In a proposal $8A is byte 138, which opens a mode record, and $8B is byte 139, which joins a
// mode to the frames after it. Two of the refused rows come from doubling one: a mode file that
// already begins with 138 gets a second one, and a demo that ends with its joint byte gets
// another.
const SpliceRow SpliceRows[] = {
    // A mode file holds the body of a mode record, without its 138.
    {"ModeFileAndDemoWithoutMode", "PANEL.MOD", ModeRecord(ModeSize::Short).substr(1), WithoutMode(4), false, false,
     "$8A + @1 + $8B + @2"},
    {"TwoDemosWithoutModes", "CLIMB.DEM", WithoutMode(3), WithoutMode(5), false, false, "@1 + $8B + @2"},
    {"DemoWithoutModeAndDemoWithMode", "CLIMB.DEM", WithoutMode(3), WithMode(2), false, false, "@1 + @2"},
    {"DemoWithModeAndDemoWithoutModeWhole", "CLIMB.DEM", WithMode(3), WithoutMode(2), true, false,
     "@1 + $8B + @2"},
    {"DemoWithModeAndDemoWithoutModeModeOnly", "CLIMB.DEM", WithMode(3), WithoutMode(2), true, true,
     "Mode of @1 + $8B + @2"},
    {"BothDemosWithModes", "CLIMB.DEM", WithMode(3), WithMode(4), false, false, "@1 + @2"},
    {"ModeFileAndDemoWithModeIsRefused", "PANEL.MOD", ModeRecord(ModeSize::Long), WithMode(4), false, false,
     "$8A + @1 + $8B + @2", true},
    {"DemoEndingWithModeAndDemoWithMode", "CIRCUIT.DEM", ReadBytes(Examples / "CIRCUIT.DEM"),
     ReadBytes(Examples / "LANDING.DEM"), false, false, "@1 (without its last mode) + @2"},
    {"DemoEndingWithJointByteAndDemoWithoutModeIsRefused", "CLIMB.DEM",
     Demo({Frames(3), ModeRecord(ModeSize::Long, Joint::Byte)}), WithoutMode(2), false, false, "@1 + $8B + @2",
     true},
    {"ModeFileOfAWholeRecordIsRefused", "PANEL.MOD", ModeRecord(ModeSize::Short), WithoutMode(4), false, false,
     "$8A + @1 + $8B + @2", true},
};

class SpliceAgainstUtility : public testing::TestWithParam<SpliceRow> {};

// The utility is driven by keys and the tool by arguments over the same two files. They must agree
// on whether anything is written and, if so, on every byte.
TEST_P(SpliceAgainstUtility, SameBytesAsTheUtility) {
  const SpliceRow& row = GetParam();
  TestProgram t;
  // The end entry alone makes a complete list without MACRO commands.
  t.WriteFile("KORVANE.KEY", "end,-1\r\n");
  t.WriteFile(row.first, row.firstBytes);
  t.WriteFile("LAND.DEM", row.secondBytes);
  t.Type("u1");
  t.TypeLine(row.first);
  t.Type("2");
  // The name is typed in lower case and without its extension, and must still find LAND.DEM.
  t.TypeLine("land");
  // The answer is queued only where the question comes; elsewhere the key would be taken by the
  // next prompt.
  if (row.asks) t.Type(row.modeOnly ? "m" : "s");
  t.Type("o");
  t.TypeLine("out");
  // The same closing keys are used after a refused splice as after a written one, so both must
  // lead back to the menu and out.
  t.Type(" qy");
  ASSERT_EQ(RunProgram(t.p).lastLine, "KORVANE v 1.0: successful exit");

  TemporaryDirectory tool;
  const std::string first = (tool.path() / row.first).string(), second = (tool.path() / "LAND.DEM").string();
  WriteBytes(first, row.firstBytes);
  WriteBytes(second, row.secondBytes);
  std::vector<std::string> args{"splice", first, second, "-o", (tool.path() / "OUT.DEM").string()};
  if (row.modeOnly) args.push_back("--mode-only");
  const ToolRun run = RunInProcess(args);
  std::string proposal = row.proposal;
  // Each proposal must name @1 and @2 once. If one were missing, find would give npos and replace
  // would throw.
  proposal.replace(proposal.find("@1"), 2, first);
  proposal.replace(proposal.find("@2"), 2, second);
  // Only the first line is the proposal; a refusal adds its reason on the next.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "korvane-dem: " + proposal);
  EXPECT_EQ(run.status, row.refused ? 1 : 0) << run.err;
  EXPECT_EQ(t.FileExists("OUT.DEM"), !row.refused);
  EXPECT_EQ(fs::exists(tool.path() / "OUT.DEM"), !row.refused);
  if (!row.refused) {
    EXPECT_EQ(ReadBytes(tool.path() / "OUT.DEM"), t.ReadFile("OUT.DEM"));
    // Every splice that is written loads back.
    const ToolRun info = RunInProcess({"info", (tool.path() / "OUT.DEM").string()});
    EXPECT_EQ(info.status, 0) << info.out;
  }
}

INSTANTIATE_TEST_SUITE_P(PlanRows, SpliceAgainstUtility, testing::ValuesIn(SpliceRows),
                         [](const testing::TestParamInfo<SpliceRow>& run) { return run.param.name; });

TEST(DemToolSplice, RefusedChoicesWriteNothing) {
  struct Case {
    std::string first, second;
    std::vector<std::string> extra;
    std::string message;  // with @ for the directory
  };
  // The messages are compared whole. In the last row the three frames of ENDS.DEM take 3 x 20 = 60
  // bytes, so its mode record begins at 61. Its own joint byte and the added $8B then stand side
  // by side, and the load stops at that record even though --force was given.
  const Case cases[] = {
      {"CLIMB", "LAND.DEM", {}, "korvane-dem: @/CLIMB: Must be demo or mode\n"},
      {"CLIMB.DEM", "LAND.MOD", {}, "korvane-dem: @/LAND.MOD: Must be demo\n"},
      {"NONE.DEM", "LAND.DEM", {}, "korvane-dem: error 53: file not found in @/NONE.DEM\n"},
      {"EMPTY.DEM", "LAND.DEM", {}, "korvane-dem: @/EMPTY.DEM: Improper selection (the file is empty)\n"},
      {"CLIMB.DEM", "LAND.DEM", {}, "korvane-dem: @/OUT.DEM exists: give --force to replace it\n"},
      {"CLIMB.DEM", "OUT.DEM", {"--force"}, "korvane-dem: @/OUT.DEM: Improper selection (it is an input)\n"},
      {"ENDS.DEM",
       "LAND.DEM",
       {"--force"},
       "korvane-dem: @/ENDS.DEM + $8B + @/LAND.DEM\n"
       "korvane-dem: Would not load at 61: MODE CHECK MODULE: error code 1; nothing is written\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    const std::string at = dir.path().string();
    WriteBytes(dir.path() / "CLIMB.DEM", WithoutMode(2));
    WriteBytes(dir.path() / "CLIMB", WithoutMode(2));
    WriteBytes(dir.path() / "LAND.DEM", WithoutMode(2));
    WriteBytes(dir.path() / "LAND.MOD", ModeRecord(ModeSize::Short));
    WriteBytes(dir.path() / "EMPTY.DEM", "");
    WriteBytes(dir.path() / "ENDS.DEM", Demo({Frames(3), ModeRecord(ModeSize::Short, Joint::Byte)}));
    // An old output lies there in all the rows, so a refusal that came after opening it would be
    // seen.
    WriteBytes(dir.path() / "OUT.DEM", "old");
    std::vector<std::string> args{"splice", at + "/" + c.first, at + "/" + c.second, "-o", at + "/OUT.DEM"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = RunInProcess(args);
    std::string message = c.message;
    // The loop runs until no @ is left, so the directory's path must not contain one.
    for (std::size_t dirAt; (dirAt = message.find('@')) != std::string::npos;) message.replace(dirAt, 1, at);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadBytes(dir.path() / "OUT.DEM"), "old");
    // The seven files written above must be all there is, so no temporary file may remain after a
    // refusal.
    EXPECT_EQ(FilesIn(dir.path()).size(), 7u);
  }
}

}  // namespace
}  // namespace korvane::test
