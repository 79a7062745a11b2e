// The words a user reads, written out letter for letter: the error numbers'
// words, the loader's message, and the prompts and warnings that no other
// test shows on its screen. A misspelt text fails here even where other tests
// compare a screen with the function that makes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "editor/demo/save_menu.h"
#include "editor/shell/main_program.h"
#include "editor/splice/splice_menus.h"
#include "editor/translate/load_macro_list.h"
#include "format/demo_scan.h"
#include "support/demo_builder.h"
#include "support/frame_fixture.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

TEST(UserWords, EveryErrorNumberHasItsWords) {
  // The last two rows, 1 and 99, have no words of their own and must give the fallback text.
  const std::vector<std::pair<int, std::string>> table = {
      {5, "argument out of range"},  {6, "number too large"},
      {7, "out of memory"},          {9, "subscript out of range"},
      {11, "division by zero"},      {14, "out of string space"},
      {24, "device timeout"},        {25, "device fault"},
      {27, "out of paper"},          {39, "no case matches the choice"},
      {52, "bad file name or number"}, {53, "file not found"},
      {54, "bad file mode"},         {55, "file already open"},
      {57, "device I/O error"},      {61, "disk full"},
      {62, "input past end of file"}, {64, "bad file name"},
      {67, "too many files"},        {68, "device unavailable"},
      {70, "permission denied"},     {71, "disk not ready"},
      {72, "disk media error"},      {75, "path/file access error"},
      {76, "path not found"},        {1, "unknown error"},
      {99, "unknown error"}};
  // EXPECT_EQ carries on after a failure, so one run reports each wrong row, and the number
  // printed tells which.
  for (const auto& [number, words] : table) EXPECT_EQ(ErrorWords(number), words) << number;
}

TEST(UserWords, TheLoadersMessage) {
  // With two numbers checked, a message with a fixed digit would fail one of them.
  EXPECT_EQ(LoadMessage(2), "LOAD MODULE: error code - 2");
  EXPECT_EQ(LoadMessage(3), "LOAD MODULE: error code - 3");
}

// A screen driven until its key script runs dry, and a text that must then
// stand on it.
struct ScreenWords {
  const char* name;
  // Must ask for one key more than it typed: the case counts only if the run ends in ScriptRanDry,
  // not if it returns.
  std::function<void(TestProgram&)> run;
  std::string words;
};

// Searches one row at a time, so a text broken over two rows is not found.
bool OnScreen(const TestProgram& t, const std::string& words) {
  for (int row = 1; row <= ScreenRows; ++row)
    if (t.Row(row).find(words) != std::string::npos) return true;
  return false;
}

void Loaded(TestProgram& t) { FillStore(t.p.store, 10, "TRIP.DEM"); }

TEST(UserWords, PromptsAndWarningsOnTheirScreens) {
  const std::vector<ScreenWords> cases = {
      {"save prompt",
       [](TestProgram& t) {
         Loaded(t);
         // The script ends with the menu choice, so the run stops at the next key read, with the
         // name prompt still drawn.
         t.Type("s");
         std::string output;
         SaveDemo(t.p, output);
       },
       " Please enter name of demo: "},
      {"untranslated changes before a save",
       [](TestProgram& t) {
         Loaded(t);
         // Set by hand, so that the warning has its cause without a translator run.
         Change(t.p.store).SetUntranslatedChanges(true);
         t.Type("s");
         MainMenu(t.p);
       },
       "You have not (T)ranslated changes"},
      {"first file of a splice", [](TestProgram& t) { t.Type("1"), Utility(t.p); }, "Name of first file: "},
      {"second file of a splice", [](TestProgram& t) { t.Type("2"), Utility(t.p); }, "Name of second file: "},
      {"output of a splice",
       [](TestProgram& t) {
         // Both inputs exist before the menu asks for them. The names are typed in lower case, the
         // second without its extension, and still have to lead to CLIMB.DEM and LAND.DEM.
         t.WriteFile("CLIMB.DEM", Frames(3));
         t.WriteFile("LAND.DEM", Frames(3));
         t.Type("1");
         t.TypeLine("climb.dem");
         t.Type("2");
         t.TypeLine("land");
         t.Type("o");
         Utility(t.p);
       },
       "Name of output file: "},
  };
  for (const ScreenWords& c : cases) {
    // A new program for each case, so no keys, files or screen carry over from the one before.
    TestProgram t;
    // The exception leaves the screen as it stood at the unanswered key, which is why the text is
    // looked for only afterwards.
    EXPECT_THROW(c.run(t), ScriptRanDry) << c.name;
    EXPECT_TRUE(OnScreen(t, c.words)) << c.name << ": no \"" << c.words << "\"";
  }
}

TEST(UserWords, TheMacroListsProgressBox) {
  TestProgram t;
  t.WriteFile("KORVANE.KEY", "gear up,34,-1\r\nend,-1\r\n");
  bool titled = false, labelled = false;
  // Looks at every update during the load, so the test does not depend on the box still standing
  // when LoadMacroList returns. Each flag stays true once set, and the two texts may appear at
  // different updates.
  t.console.onUpdate = [&](const Screen&) {
    titled = titled || OnScreen(t, "Loading MACRO command list...");
    labelled = labelled || OnScreen(t, "Command #");
  };
  LoadMacroList(t.p);
  EXPECT_TRUE(titled);
  EXPECT_TRUE(labelled);
}

}  // namespace
}  // namespace korvane::test
