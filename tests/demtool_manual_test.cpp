// The manual page korvane-dem(1) against the help: every command the help
// lists has its section, with every option and argument its --help names,
// its own description and its exit statuses; the page the build made is
// the page of the source and the help.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "demtool/command_line.h"
#include "demtool/tool_help.h"
#include "demtool/tool_manual.h"
#include "support/demtool_run.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

const std::filesystem::path Source = std::filesystem::path(KORVANE_SOURCE_DIR) / "man" / "korvane-dem.1.in";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The commands of the "Commands:" list of korvane-dem --help.
std::vector<std::string> HelpCommands() {
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : Lines(DemToolHelp)) {
    if (line == "Commands:") inList = true;
    if (!inList || line.empty()) {
      if (inList && line.empty()) break;
      continue;
    }
    if (line.size() > 2 && line.substr(0, 2) == "  " && line[2] != ' ' && line[2] != '-') {
      const std::string name = line.substr(2, line.find(' ', 2) - 2);
      if (name != "COMMAND") names.push_back(name);
    }
  }
  return names;
}

// The options and arguments of a command's --help: "-o", "--output", "FILE".
std::vector<std::string> HelpOptions(const std::string& help) {
  std::vector<std::string> names;
  std::string section;
  for (const std::string& line : Lines(help)) {
    if (!line.empty() && line.back() == ':' && line[0] != ' ') section = line;
    if (line.size() < 3 || line.substr(0, 2) != "  " || line[2] == ' ') continue;
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    if (section == "Positionals:") names.push_back(first);
    if (section != "Options:") continue;
    std::stringstream parts(first);
    for (std::string name; std::getline(parts, name, ',');)
      if (name != "-h" && name != "--help") names.push_back(name);
  }
  return names;
}

// A name on the page as troff writes it: "\fB\-\-title\fR", "\fIFILE\fR".
std::string OnPage(const std::string& name) {
  std::string escaped;
  for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return (name[0] == '-' ? "\\fB" : "\\fI") + escaped + "\\fR";
}

// The section of a command: from its heading to the next heading.
std::string SectionOf(const std::string& page, const std::string& command) {
  const std::size_t start = page.find("\n.SS " + command + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = std::min(page.find("\n.SS ", start + 1), page.find("\n.SH ", start + 1));
  return page.substr(start, end - start);
}

TEST(DemToolManual, EveryCommandAndOptionOfTheHelpIsOnThePage) {
  const std::string page = ReadBytes(KORVANE_DEM_MANUAL);
  ASSERT_FALSE(page.empty());
  const std::vector<std::string> commands = HelpCommands();
  std::vector<std::string> parsed;
  for (const CommandHelp& command : CommandHelps()) parsed.push_back(command.name);
  EXPECT_EQ(commands, parsed) << "the help lists every command, in order";
  TestProgram t;
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string section = SectionOf(page, command);
    ASSERT_FALSE(section.empty()) << "no section for " << command;
    const ToolRun help = RunTool(t, command + " --help");
    ASSERT_EQ(help.status, 0);
    const std::vector<std::string> options = HelpOptions(help.out);
    EXPECT_FALSE(options.empty());
    for (const std::string& option : options)
      EXPECT_NE(section.find(OnPage(option)), std::string::npos) << option << " is not on the page";
    EXPECT_NE(section.find("xit status"), std::string::npos) << "the section tells no exit status";
    EXPECT_NE(page.find("\n\\fBkorvane\\-dem " + command + "\\fR"), std::string::npos) << "no synopsis line";
  }
  // The general options, and the page as the build made it.
  for (const char* option : {"\\-\\-help", "\\-h", "\\-\\-version"}) EXPECT_NE(page.find(option), std::string::npos);
  EXPECT_EQ(page, ManualPage(ReadBytes(Source), CommandHelps()));
}

// Each command has its own words in the source; one the source does not
// describe still comes on the page with its summary and options, and a
// test fails until the source describes it.
TEST(DemToolManual, TheSourceDescribesEveryCommand) {
  std::vector<std::string> commands;
  for (const CommandHelp& command : CommandHelps()) commands.push_back(command.name);
  EXPECT_EQ(DescribedCommands(ReadBytes(Source)), commands);

  const std::vector<CommandHelp> helps{
      {"info", "What a load makes of a demo.", false, {{{"FILE"}, "", "the demo", true}}},
      {"dump", "The text - or the bytes.", false, {{{"-o", "--output"}, "TEXT", "the text\\file", false}}}};
  const std::string page = ManualPage(
      ".TH X 1\n.\\\" @synopsis\n.SH COMMANDS\n.\\\" @command info\nInfo.\n"
      "Exit status 1.\n.\\\" @commands-end\n.SH END\n",
      helps);
  EXPECT_EQ(
      page,
      ".TH X 1\n"
      "\\fBkorvane\\-dem info\\fR \\fIFILE\\fR\n.br\n"
      "\\fBkorvane\\-dem dump\\fR [\\fB\\-o\\fR \\fITEXT\\fR]\n.br\n"
      ".SH COMMANDS\n"
      ".SS info\n\\fBkorvane\\-dem info\\fR \\fIFILE\\fR\n.PP\nInfo.\nExit status 1.\n.TP\n\\fIFILE\\fR\nthe demo\n"
      ".SS dump\n\\fBkorvane\\-dem dump\\fR [\\fB\\-o\\fR \\fITEXT\\fR]\n.PP\nThe text \\- or the bytes.\n"
      ".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fITEXT\\fR\nthe text\\efile\n"
      ".SH END\n");
  const std::pair<std::string, std::string> faults[] = {
      {".\\\" @synopsis\n.\\\" @command bogus\n.\\\" @commands-end\n",
       "the source describes \"bogus\", which is no command"},
      {".\\\" @synopsis\n.\\\" @command info\n.\\\" @command info\n.\\\" @commands-end\n",
       "the source describes \"info\" twice"},
      {".\\\" @synopsis\n", "the source lacks the line .\\\" @commands-end"},
  };
  for (const auto& [source, message] : faults) {
    try {
      ManualPage(source, helps);
      ADD_FAILURE() << source;
    } catch (const ManualError& error) {
      EXPECT_EQ(error.message, message);
    }
  }
}

}  // namespace
}  // namespace korvane::test
