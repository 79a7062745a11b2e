// Start-up, the load menu and the ways a run ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "editor/shell/error_report.h"
#include "editor/shell/main_program.h"
#include "support/demo_builder.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

// A one-frame demo: marker pair and an all-zero state block.
const std::string OneFrameDemo = std::string("\x80\x82", 2) + std::string(18, '\0');

// Each test gets a fresh TestProgram with its own files, screen and key script. Keys must be
// queued before the run starts, since RunProgram then takes them until the program ends or the
// script is empty.
struct LoadMenuTest : ::testing::Test {
  TestProgram t;
  void SetUp() override { t.WriteFile("KORVANE.KEY", "end,-1\r\n"); }
  // Runs until the script runs dry inside the run; false if the run ended.
  bool RunUntilDry() {
    // An empty script throws out of the wait for a key, which leaves screen and store as they were
    // at that moment for the test to look at. A normal return means the program ended by itself,
    // and its ProgramEnded is dropped; tests that need it call RunProgram directly.
    try {
      RunProgram(t.p);
    } catch (const ScriptRanDry&) {
      return true;
    }
    return false;
  }
};

// The q chooses Quit and the y answers its question. The closing line is checked both in the
// returned value and on the screen, where the other rows must be blank on background 0, not the
// work area's 7.
TEST_F(LoadMenuTest, QuitWithYesIsTheSuccessfulExit) {
  t.Type("qy");
  ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.lastLine, "KORVANE v 1.0: successful exit");
  EXPECT_EQ(t.Text(1, 1, 30), "KORVANE v 1.0: successful exit");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' '));
  EXPECT_EQ(t.p.screen.At(2, 1).bg, 0);
  EXPECT_EQ(t.p.screen.At(1, 1).fg, 7);
}

TEST_F(LoadMenuTest, QuitWithNoRedrawsTheMenuOnACleanWorkArea) {
  t.Type("qn");
  ASSERT_TRUE(RunUntilDry());
  EXPECT_EQ(t.Text(1, 5, 9), "Load Menu");
  // The menu takes up rows 1 to 3, so anything left from the question would show from row 4 down.
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(t.p.screen.At(25, 1).bg, 7);
}

// The test's directory holds no .DEM file, so the listing fails with 53 and ends the run with
// status 1. The number in brackets is the menu key: 76 is the character code of a capital L,
// although a small l was typed.
TEST_F(LoadMenuTest, ListingWithoutDemosIsErrorReport53) {
  t.Type("l");
  ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  53  in NoCRMenu$ module from Load Menu( 76)");
  EXPECT_EQ(ended.wordsLine, "korvane: error 53: file not found: *.dem");
  EXPECT_EQ(t.speaker.tones.back(), std::make_pair(1500.0, 1.0));
}

TEST_F(LoadMenuTest, ListingStaysBelowTheNextMenu) {
  t.WriteFile("TRIP.DEM", OneFrameDemo);
  t.Type("l");
  ASSERT_TRUE(RunUntilDry());
  // The name is padded to eight characters before the dot, so "TRIP" is followed by four blanks
  // and the entry is 12 columns wide.
  EXPECT_EQ(t.Text(5, 1, 12), "TRIP    .DEM");
  EXPECT_EQ(t.Text(1, 5, 9), "Load Menu");
}

TEST_F(LoadMenuTest, RefusedNamesReturnWithoutAMessageAndATypedExtensionIsDropped) {
  t.WriteFile("trip.dem", OneFrameDemo);
  t.WriteFile("EMPTY.DEM", "");
  // In order: no name, nine letters where eight are the limit, a wildcard, a file that does not
  // exist and a file of no bytes. Each refusal must lead back to the load menu, or the s of the
  // next round would be read as something else.
  for (const char* name : {"", "abcdefghi", "a*b", "missing", "empty"}) {
    t.Type("s");
    t.TypeLine(name);
  }
  t.Type("s");
  t.TypeLine("trip.xyz");
  ASSERT_TRUE(RunUntilDry());
  // The typed .xyz gives way to .DEM and the name is in capitals, while the file on the disk is
  // trip.dem: it is found whatever its case.
  EXPECT_EQ(t.p.store.DemoName(), "TRIP.DEM");
  EXPECT_EQ(t.p.shell.LastMenuTitle, "Main Menu");
  EXPECT_EQ(t.ReadFile("EMPTY.DEM"), "");  // refused, and left where it is
  EXPECT_TRUE(t.FileExists("EMPTY.DEM"));
  // Looking for a name must not create the file.
  EXPECT_FALSE(t.FileExists("MISSING.DEM"));
  // After a load the cut range spans the whole demo, here from frame 1 to 1.
  EXPECT_EQ(t.p.store.CutFrom(), 1);
  EXPECT_EQ(t.p.store.CutTo(), t.p.store.FrameCount());
}

TEST_F(LoadMenuTest, EscAtTheNamePromptGoesBackToTheLoadMenu) {
  t.WriteFile("TRIP.DEM", OneFrameDemo);
  // The first letter is the menu key s, the rest the name "trip", which Esc then gives up although
  // such a demo exists.
  t.Type("strip");
  t.Key(Esc);
  int loadMenus = 0;
  // This counts the waits at which row 3 shows the load menu's own prompt. The name prompt covers
  // the same row, so waits during the name add nothing: one for the s and one after Esc make 2.
  t.console.onWait = [&](const Screen& screen) { loadMenus += screen.RowText(3, 5, 19) == "Enter choice: _"; };
  ASSERT_TRUE(RunUntilDry());
  EXPECT_EQ(loadMenus, 2);
  EXPECT_EQ(t.p.shell.LastMenuTitle, "Load Menu");
  EXPECT_EQ(t.p.store.FrameCount(), 0);
  EXPECT_EQ(t.speaker.alerts, 0);
}

TEST_F(LoadMenuTest, ADemoNameThatCannotBeLookedAtEndsInTheErrorReport) {
  // The link points to itself, so looking it up fails with an error other than "not found". Such a
  // failure ends the run with code 75, where a missing name just returns to the menu.
  std::filesystem::create_symlink("LOOP.DEM", t.dir.path() / "LOOP.DEM");
  t.Type("s");
  t.TypeLine("loop");
  ProgramEnded ended = RunProgram(t.p);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  75  in CheckFile% module from Load Menu( 83)");
}

TEST_F(LoadMenuTest, ANameTypedInItsLongestFormEndsBeforeTheNotice) {
  t.Type("s");
  t.Type("abcdefgh.dem");
  ASSERT_TRUE(RunUntilDry());
  // The prompt fills columns 4 to 39, so the name starts in column 40 and its 12 characters end in
  // column 51.
  EXPECT_EQ(t.Text(3, 40, 12), "abcdefgh.dem");
  const std::string row = t.Row(3);
  const std::size_t notice = row.find("F1 or ? lists the keys");
  ASSERT_NE(notice, std::string::npos) << row;
  // The index counts from 0 and the notice has 22 characters: found at 56, it covers columns 57 to
  // 78.
  EXPECT_EQ(notice + 22, 78u);            // ends in column 78
  EXPECT_GT(notice, 40u + 12u);           // a blank at least between the name's end and the notice
  // Index 51 is column 52, the first one after the name; the columns from there to the notice must
  // all be blank.
  EXPECT_EQ(row.substr(51, notice - 51), std::string(notice - 51, ' '));
}

TEST_F(LoadMenuTest, NamePromptIsWhiteOnRedAtRow3) {
  t.Type("s");
  ASSERT_TRUE(RunUntilDry());
  EXPECT_EQ(t.Text(3, 4, 36), " Please enter name of demo to load: ");
  EXPECT_EQ(t.p.screen.At(3, 4).fg, 15);
  EXPECT_EQ(t.p.screen.At(3, 4).bg, 4);
}

// The time zone set for one test, the one before it back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The old value is copied before setenv, which may change or free the text that getenv points
    // to.
    if (const char* now = std::getenv("TZ")) before_ = now;
    setenv("TZ", zone, 1);
    // The C library's local time follows a changed TZ reliably only after tzset, so both the
    // constructor and the destructor call it.
    tzset();
  }
  ~TimeZone() {
    if (before_)
      setenv("TZ", before_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which differs from TZ set to an empty text; the destructor
  // removes the variable in the first case and writes it back in the second.
  std::optional<std::string> before_;
};

void SetModificationTime(const std::filesystem::path& file, std::time_t seconds) {
  // The first entry is the access time, the second the modification time; both get the same whole
  // second.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Loading TRIP.DEM while its recovery copy TRIP.REC stands beside it: a box
// names the copy and when it was written, Y loads the copy, N the demo.
// No copy, an empty one or one that is no file asks nothing, nor does
// loading the copy itself.
TEST(LoadMenu, ARecoveryCopyBesideTheDemoIsOfferedInItsPlace) {
  // The box shows local time, so a fixed zone is needed for the expected 14:05 to hold on every
  // machine.
  const TimeZone utc("UTC0");
  struct Case {
    const char* name;
    const char* copy;  // the copy's name, or none
    std::string copyBytes;
    std::string startDemo;  // from the command line, or the load menu's trip
    std::string answer;     // to the box, or none
    std::string loaded;
    int frames;
  };
  const Case cases[] = {
      {"Y takes the copy", "TRIP.REC", Frames(3), "", "y", "TRIP.REC", 3},
      {"N the demo", "TRIP.REC", Frames(3), "", "n", "TRIP.DEM", 2},
      {"the copy in another case", "trip.rec", Frames(3), "", "y", "trip.rec", 3},
      {"from the command line", "trip.rec", Frames(3), "trip.dem", "y", "trip.rec", 3},
      {"no copy", nullptr, "", "", "", "TRIP.DEM", 2},
      {"an empty copy", "TRIP.REC", "", "", "", "TRIP.DEM", 2},
      {"the copy itself named", "TRIP.REC", Frames(3), "TRIP.REC", "", "TRIP.REC", 3},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.WriteFile("KORVANE.KEY", "end,-1\r\n");
    // With a command line the demo is written in small letters, to match the name given there;
    // otherwise it is the TRIP.DEM that the load menu makes of "trip". Two frames here against
    // three in the copy tell which file was loaded.
    t.WriteFile(c.startDemo.empty() ? "TRIP.DEM" : "trip.dem", Frames(2));
    if (c.copy) {
      t.WriteFile(c.copy, c.copyBytes);
      SetModificationTime(t.dir.path() / c.copy, 1772373900);  // 2026-03-01 14:05
    }
    std::string box;
    // The box is gone by the end of the run, so its rows are caught while the program waits for a
    // key. The text stays empty if the box never appears.
    t.console.onWait = [&](const Screen&) {
      if (t.Row(18).find("RECOVERY COPY") != std::string::npos) box = t.Row(20) + "|" + t.Row(22);
    };
    if (c.startDemo.empty()) {
      t.Type("s");
      t.TypeLine("trip");
    }
    // The answer, if there is one, goes to the box, and "qy" then quits from the menu. Without a
    // box the q must reach the menu directly.
    t.Type(c.answer + "qy");
    EXPECT_EQ(RunProgram(t.p, c.startDemo).status, 0) << c.name;
    EXPECT_EQ(t.p.store.DemoName(), c.loaded) << c.name;
    EXPECT_EQ(t.p.store.FrameCount(), c.frames) << c.name;
    if (c.answer.empty()) {
      EXPECT_EQ(box, "") << c.name;
      continue;
    }
    EXPECT_NE(box.find(" " + std::string(c.copy) + ": unsaved changes of 2026-03-01 14:05 "), std::string::npos)
        << c.name << ": " << box;
    EXPECT_NE(box.find(" Load the copy instead? (Y/N): "), std::string::npos) << c.name << ": " << box;
  }
  // A directory in the copy's place.
  TestProgram t;
  t.WriteFile("KORVANE.KEY", "end,-1\r\n");
  t.WriteFile("TRIP.DEM", Frames(2));
  // A directory exists under the copy's name but is no file to load, so no question is asked and
  // "qy" alone ends the run.
  std::filesystem::create_directory(t.dir.path() / "TRIP.REC");
  t.Type("qy");
  EXPECT_EQ(RunProgram(t.p, "TRIP.DEM").status, 0);
  EXPECT_EQ(t.p.store.DemoName(), "TRIP.DEM");
}

TEST(ErrorReport, TheLineInWordsNamesTheFileWhereOneIsKnown) {
  struct Case {
    int code;
    std::string file, line;
  };
  const Case cases[] = {
      {53, "KORVANE.KEY", "error 53: file not found: KORVANE.KEY"},
      {61, "OUT.DEM", "error 61: disk full: OUT.DEM"},
      {5, "", "error 5: argument out of range"},
      {99, "", "error 99: unknown error"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorInWords(c.code, c.file), c.line);
  TestProgram t;
  // Nothing has set a module or menu in this fresh program, so the report falls back to "Main
  // module" and empty brackets.
  const ProgramEnded ended = ErrorEnd(t.p, 70, "fs4.dem");
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.lastLine, "Error code -  70  in Main module from ()");
  EXPECT_EQ(ended.wordsLine, "korvane: error 70: permission denied: fs4.dem");
}

TEST(ErrorReport, ShowsCodeModuleMenuAndKey) {
  TestProgram t;
  t.p.shell.ModuleName = "NoCRMenu$ module";
  t.p.shell.LastMenuTitle = "Main Menu";
  t.p.shell.LastMenuKey = " 16";
  // The report is written at the cursor in the current colours: it starts at row 7, column 3 on
  // background 3 and leaves the cursor on row 8.
  t.p.screen.Locate(7, 3);
  t.p.screen.Colour(1, 3);
  EXPECT_EQ(ErrorReport(t.p, 25), "Error code -  25  in NoCRMenu$ module from Main Menu( 16)");
  EXPECT_EQ(t.Text(7, 3, 13), "Error code - ");
  EXPECT_EQ(t.p.screen.At(7, 3).bg, 3);
  EXPECT_EQ(t.p.screen.CursorRow(), 8);
  EXPECT_EQ(t.speaker.alerts, 1);
}

}  // namespace
}  // namespace korvane::test
