// The MACRO command list: entry kinds, names, key code rounding, the limit
// of 100 slots, the failures and the statistics box.
#include "editor/translate/load_macro_list.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace korvane::test {
namespace {

struct Macro {
  std::string name;
  std::string keys;
};

// Loads the text as KORVANE.KEY; the commands in use afterwards.
std::vector<Macro> LoadList(TestProgram& t, const std::string& text) {
  t.WriteFile("KORVANE.KEY", text);
  LoadMacroList(t.p);
  std::vector<Macro> macros;
  for (int i = 1; i <= t.p.macros.MacroCount; ++i)
    macros.push_back({t.p.macros.entries[i].MacroName, t.p.macros.entries[i].MacroKeys});
  return macros;
}

std::string Entries(int count, const std::string& entry) {
  std::string text;
  for (int i = 0; i < count; ++i) text += entry;
  return text;
}

TEST(LoadMacroList, EntryKindsNamesAndKeyCodes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Macro> macros;
  };
  const Case cases[] = {
      {"commands, then the end entry", "gear up,34,-1\r\nflaps,70,73,-1\r\nend,-1\r\n",
       {{"gear up", "\x22"}, {"flaps", "\x46\x49"}}},
      {"the end entry first", "x,-1\r\ngear up,34,-1\r\n", {}},
      {"quoted and unquoted names", "\"a, b \",5,-1\r\n  two  words  ,6,-1\r\nend,-1", {{"a, b ", "\x05"}, {"two  words", "\x06"}}},
      {"empty fields and lines before a name", ",,\r\n\r\n\t,name,5,-1\r\n\r\nend,-1", {{"name", "\x05"}}},
      {"-2 skips an entry", "dropped,-2\r\nkept,5,-1\r\nend,-1", {{"kept", "\x05"}}},
      {"-5 closes a command", "a,5,-5\r\nend,-1", {{"a", "\x05"}}},
      {"a series goes on over lines", "a,1,2\r\n3 4,-1\r\nend,-1", {{"a", "\x01\x02\x03\x04"}}},
      {"halves round to even", "a,254.5,1.5,0.5,-0.5,-1\r\nend,-1", {{"a", std::string("\xFE\x02\x00\x00", 4)}}},
      {"an empty or text number field reads 0", "a,1,,x,-1\r\nend,-1", {{"a", std::string("\x01\x00\x00", 3)}}},
      {"an unquoted name loses trailing tabs and blanks, a quoted one keeps them",
       "gear up\t \t,34,-1\r\n\"flaps\t\",5,-1\r\nend,-1", {{"gear up", "\x22"}, {"flaps\t", "\x05"}}},
      {"a case of its own", "Gear Up,1,-1\r\ngear up,2,-1\r\nend,-1", {{"Gear Up", "\x01"}, {"gear up", "\x02"}}},
      {"the end entry as the 100th", Entries(99, "m,7,-1\r\n") + "end,-1\r\n", std::vector<Macro>(99, {"m", "\x07"})},
  };
  for (const Case& c : cases) {
    TestProgram t;
    const std::vector<Macro> macros = LoadList(t, c.text);
    ASSERT_EQ(macros.size(), c.macros.size()) << c.name;
    for (std::size_t i = 0; i < macros.size(); ++i) {
      EXPECT_EQ(macros[i].name, c.macros[i].name) << c.name << " " << i;
      EXPECT_EQ(macros[i].keys, c.macros[i].keys) << c.name << " " << i;
    }
  }
}

TEST(LoadMacroList, Failures) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    int code;
    const char* module;
  };
  const Case cases[] = {
      {"no file", nullptr, 53, "Main module"},
      {"an empty file", "", 62, "Main module"},
      {"the end before the end entry", "a,5,-1\r\n", 62, "PrintFrame module"},
      {"the end while skipping empty names", "a,5,-1\r\n,,\r\n\r\n", 62, "PrintFrame module"},
      {"the end inside a series", "a,5,6", 62, "Main module"},
      {"255.5 rounds to 256", "a,255.5,-1\r\nend,-1", 5, "Main module"},
      {"-0.7 rounds to -1", "a,-0.7,-1\r\nend,-1", 5, "Main module"},
      {"300", "ok,1,-1\r\na,300,-1\r\nend,-1", 5, "PrintFrame module"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    if (c.text) t.WriteFile("KORVANE.KEY", c.text);
    EXPECT_EQ(ErrorCodeOf([&] { LoadMacroList(t.p); }), c.code) << c.name;
    EXPECT_EQ(t.p.shell.ModuleName, c.module) << c.name;
  }
}

// The command check reports a list whose end entry lies past the slots.
TEST(LoadMacroList, IsWholeOnlyWhenItsEndEntryFallsInTheSlots) {
  const std::pair<std::string, bool> cases[] = {
      {"a,5,-1\r\nend,-1", true},
      {Entries(99, "m,7,-1\r\n") + "end,-1\r\n", true},
      {Entries(99, "m,7,-1\r\n") + "dropped,-2\r\nend,-1\r\n", true},
      {Entries(100, "m,7,-1\r\n") + "end,-1\r\n", false},
  };
  for (const auto& [text, whole] : cases) {
    TestProgram t;
    if (!whole) t.Key(" ");  // the warning of the commands left out
    LoadList(t, text);
    EXPECT_EQ(t.p.macros.Whole, whole) << text.size();
  }
}

// Commands named m1, m2 ... each with its number as its key code.
std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "m" + std::to_string(i) + "," + std::to_string(i) + ",-1\r\n";
  return text;
}

// More commands than the list holds: the first 99 are kept and a warning
// says how many were left out, counted up to the end entry or the end of
// the file. The commands left out are not read for use, so a key code of
// theirs is not checked and a list that ends without its end entry there
// is no failure.
TEST(LoadMacroList, AnOverFullListKeepsTheFirst99AndSaysHowManyWereLeftOut) {
  struct Case {
    const char* name;
    std::string text;
    int leftOut;
  };
  const Case cases[] = {
      {"100 commands and the end entry", Numbered(1, 100) + "end,-1\r\n", 1},
      {"100 commands and the end of the file", Numbered(1, 100), 1},
      {"150 commands, the end entry, then more", Numbered(1, 150) + "end,-1\r\nlater,5,-1\r\n", 51},
      {"skipped entries and unusable codes past the last slot",
       Numbered(1, 100) + "dropped,-2\r\nbig,300,-1\r\n\r\n,,\"quoted, name\",1,-1\r\nend,-1", 3},
      {"a series that runs to the end of the file", Numbered(1, 101) + "last,1,2,\r\n\r\n", 3},
  };
  for (const Case& c : cases) {
    TestProgram t;
    std::string warning;
    t.console.onWait = [&](const Screen&) { warning = t.Row(20); };
    t.Key(" ");
    const std::vector<Macro> macros = LoadList(t, c.text);
    ASSERT_EQ(macros.size(), 99u) << c.name;
    EXPECT_EQ(macros.front().name, "m1") << c.name;
    EXPECT_EQ(macros.back().name, "m99") << c.name;
    EXPECT_EQ(macros.back().keys, "\x63") << c.name;
    EXPECT_NE(warning.find(" KORVANE.KEY: only 99 commands kept, " + std::to_string(c.leftOut) + " left out "),
              std::string::npos)
        << c.name << ": " << warning;
    EXPECT_TRUE(t.console.keys.empty()) << c.name;  // the spacebar closed it
    // The statistics follow the warning and stay on the screen.
    EXPECT_NE(t.Row(12).find(" Total MACRO commands in use (of 100):  99 "), std::string::npos) << c.name;
  }
}

TEST(LoadMacroList, TheFileIsFoundInAnyLetterCase) {
  TestProgram t;
  t.WriteFile("korvane.key", "a,5,-1\r\nend,-1");
  LoadMacroList(t.p);
  EXPECT_EQ(t.p.macros.MacroCount, 1);
}

TEST(LoadMacroList, LeavesTheStatisticsBoxInNormalColours) {
  TestProgram t;
  t.p.screen.Colour(15, 1, 0);
  LoadList(t, "a,5,-1\r\ndropped,-2\r\nb,6,-1\r\nend,-1\r\n");
  EXPECT_EQ(t.p.macros.MacroCount, 2);
  EXPECT_EQ(t.Text(10, 6, 25), " KORVANE.KEY statistics: ");
  EXPECT_NE(t.Row(12).find(" Total MACRO commands in use (of 100):  2 "), std::string::npos) << t.Row(12);
  EXPECT_EQ(t.Text(1, 1, 80), std::string(80, ' '));  // cleared first
  EXPECT_EQ(t.p.screen.At(1, 1).bg, 7);
  EXPECT_EQ(t.p.screen.Foreground(), 0);
  EXPECT_EQ(t.p.screen.Background(), 7);
  // Four progress steps (the dropped entry's and the end entry's among
  // them), then the statistics.
  EXPECT_EQ(t.console.updates, 5);
}

TEST(LoadMacroList, TheSampleListLoads) {
  TestProgram t;
  std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / "KORVANE.KEY",
                             t.dir.path() / "KORVANE.KEY");
  LoadMacroList(t.p);
  ASSERT_GE(t.p.macros.MacroCount, 5);
  EXPECT_EQ(t.p.macros.entries[1].MacroName, "gear up");
  for (int i = 1; i <= t.p.macros.MacroCount; ++i) {
    EXPECT_FALSE(t.p.macros.entries[i].MacroKeys.empty()) << i;
    EXPECT_EQ(t.p.macros.entries[i].MacroKeys.find('\0'), std::string::npos) << i;
  }
}

}  // namespace
}  // namespace korvane::test
