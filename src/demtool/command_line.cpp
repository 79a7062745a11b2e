// Parsing the command line with CLI11 (the only file that includes it: its
// headers are the slowest to compile) into one command with its input and
// options, the usage messages, and running the command from its input to
// its output, as it reads.
#include "demtool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

#include "base/errors.h"
#include "demtool/check_command.h"
#include "demtool/demo_info.h"
#include "demtool/demo_input.h"
#include "demtool/demo_plot.h"
#include "demtool/demo_table.h"
#include "demtool/edit_command.h"
#include "demtool/loaded_demo.h"
#include "demtool/plot_marks.h"
#include "demtool/load_summary.h"
#include "demtool/splice_command.h"
#include "demtool/text_form.h"
#include "demtool/tool_failure.h"
#include "demtool/tool_output.h"
#include "format/demo_scan.h"

namespace korvane {
namespace {

constexpr const char* Version = "korvane-dem 1.0 (text form version 1)";
static_assert(TextVersion == 1, "the version line names the text form's version");

struct Command {
  std::string name;
  std::string input;
  std::optional<std::string> output;
  std::string title;              // plot
  int width = DefaultPlotWidth;   // plot
  bool modes = false;             // export
  std::optional<std::string> keys;  // check
};

// What each command is called with, for its parser and its help.
struct CommandForm {
  const char* name;
  const char* summary;
  const char* input;  // the name of its one argument
  const char* inputHelp;
  const char* output;  // the name of the -o value, or nullptr without -o
  const char* outputHelp;
  const char* example;
};

constexpr CommandForm CommandForms[] = {
    {"info", "What the editor's loader makes of a demo file: frames, comments, key codes, modes, "
             "save marks, ranges of the values, its messages, and where and why it refuses the file.",
     "FILE", "the demo file; - for standard input", nullptr, nullptr,
     "  korvane-dem info examples/CLIMB.DEM\n"
     "Exit status 1 for a demo the editor refuses; the report is written all the same."},
    {"dump", "The text form of a demo file, whatever it holds.", "FILE", "the demo file; - for standard input",
     "TEXT", "the text file to write; without -o standard output",
     "  korvane-dem dump examples/CLIMB.DEM -o climb.txt"},
    {"build", "The bytes of a text form of a demo.", "TEXT", "the text form; - for standard input", "FILE",
     "the demo file to write; without -o standard output, when that is not a terminal",
     "  korvane-dem build climb.txt -o CLIMB2.DEM"},
    {"plot", "A picture of a demo as one SVG: the ground track from above with its comments, commands and "
             "mode records, and altitude, pitch, bank and heading over time.",
     "FILE", "the demo file; - for standard input", "SVG", "the picture to write; without -o standard output",
     "  korvane-dem plot examples/CIRCUIT.DEM -o circuit.svg --title \"Circuit\"\n"
     "Exit status 1 for a demo the editor refuses; the frames before the load stops are drawn all the same."},
    {"export", "A table of a demo's frames as CSV (RFC 4180, comments in UTF-8): one row per loaded frame.",
     "FILE", "the demo file; - for standard input", "CSV", "the table to write; without -o standard output",
     "  korvane-dem export examples/CLIMB.DEM -o climb.csv --modes\n"
     "Exit status 1 for a demo the editor refuses; the frames before the load stops are written all the same."},
    {"edit", "A demo loaded as the editor loads it, the steps applied in the order given and the result saved "
             "by the editor's writer: the bytes the editor saves after the same keys and answers.",
     "IN.DEM", "the demo to edit", "OUT.DEM", "the demo to write (required)",
     "  korvane-dem edit CLIMB.DEM -o CLIMB2.DEM --import CLIMB.BRD --mark --translate --centre --seed 1\n"
     "The MACRO list is KORVANE.KEY beside IN.DEM, or --keys FILE. Exit status 1 on a failure; "
     "nothing is written then."},
    {"check", "The commands written as comments, checked before they run: every command a translation would "
              "carry out, with what it does, and every problem, with its frame and what to do, in frame order.",
     "IN.DEM", "the demo file; - for standard input", nullptr, nullptr,
     "  korvane-dem check examples/CLIMB.DEM\n"
     "The MACRO list is KORVANE.KEY beside IN.DEM, or --keys FILE. Exit status 0 without a problem, 1 with "
     "one, 2 on a usage or file error."},
    {"splice", "The splicing utility: a mode file or demo and a demo joined into a new demo; the proposal "
               "is shown on standard error.",
     "FIRST", "the mode file (.MOD) or demo (.DEM) put first", "OUT.DEM", "the demo to write (required)",
     "  korvane-dem splice PANEL.MOD LAND.DEM -o PANLAND.DEM\n"
     "  korvane-dem splice CLIMB.DEM LAND.DEM -o BOTH.DEM --mode-only"},
};

const CommandForm& FormOf(const std::string& name) {
  return *std::find_if(std::begin(CommandForms), std::end(CommandForms),
                       [&](const CommandForm& form) { return form.name == name; });
}

std::string CommandNames() {
  std::string names;
  for (std::size_t i = 0; i < std::size(CommandForms); ++i)
    names += (i == 0 ? "" : i + 1 == std::size(CommandForms) ? " or " : ", ") + std::string(CommandForms[i].name);
  return names;
}

// The options of edit: its steps, kept in the order given, and its save
// options.
void AddEditOptions(CLI::App& edit, EditOptions& options) {
  edit.add_option("--import", options.imports, "import a comment list (the main menu's I)")->type_name("LIST");
  edit.add_option("--comment", options.comments, "replace the comment of frame N (70 characters at most)")
      ->type_name("N=TEXT");
  edit.add_option("--keys-of", options.keysOf, "replace the key series of frame N, e.g. 5=70,80")
      ->type_name("N=CODES");
  edit.add_flag("--clear-keys")->description("clear every key series (the frame menu's Ctrl-K)");
  edit.add_flag("--mark")->description("mark frames without a comment with #N (M)");
  edit.add_flag("--unmark")->description("remove the #N marks (Ctrl-U)");
  edit.add_flag("--translate")->description("translate the commands in the comments (T)");
  edit.add_option("--keys", options.keys, "the MACRO list; without it KORVANE.KEY beside the input")
      ->type_name("FILE");
  edit.add_flag("--no-modes", options.noModes, "save without the mode records (N to \"with modes?\")");
  edit.add_flag("--centre", options.centre, "centre the comments (Y to \"Messages centered?\")");
  edit.add_flag("--startup", options.startup, "also write fs4.dem beside the output");
  edit.add_option("--seed", options.seed, "the time of day in seconds that seeds the turbulence")->type_name("N");
  edit.add_flag("--force", options.force, "replace an existing output");
}

// Puts the steps into the order they were given, after the parse.
void OrderEditSteps(const CLI::App& edit, EditOptions& options) {
  struct Source {
    const char* name;
    EditStep::Kind kind;
    const std::vector<std::string>* values;
    std::size_t used = 0;
  };
  Source sources[] = {{"--import", EditStep::Import, &options.imports},
                      {"--comment", EditStep::Comment, &options.comments},
                      {"--keys-of", EditStep::KeysOf, &options.keysOf},
                      {"--clear-keys", EditStep::ClearKeys, nullptr},
                      {"--mark", EditStep::Mark, nullptr},
                      {"--unmark", EditStep::Unmark, nullptr},
                      {"--translate", EditStep::Translate, nullptr}};
  for (const CLI::Option* option : edit.parse_order())
    for (Source& source : sources)
      if (option->check_lname(source.name + 2))
        options.steps.push_back({source.kind, source.values ? (*source.values)[source.used++] : ""});
}

// The options of splice: its second file, --mode-only and --force.
void AddSpliceOptions(CLI::App& splice, SpliceOptions& options) {
  splice.add_option("SECOND", options.second, "the demo put after the first file")->required()->type_name("");
  splice.add_flag("--mode-only", options.modeOnly,
                  "take only the first demo's mode record (M to \"(S)plice whole demo or just steal (M)ode?\")");
  splice.add_flag("--force", options.force, "replace an existing output");
}

// The parser of the whole command line: one subcommand for each command,
// each with its own --help.
class Parser {
 public:
  Parser() {
    app_.name("korvane-dem");
    app_.require_subcommand(1);
    app_.set_version_flag("--version", Version);
    for (const CommandForm& form : CommandForms) {
      CLI::App* sub = app_.add_subcommand(form.name, form.summary);
      sub->add_option(form.input, command_.input, form.inputHelp)->required()->type_name("");
      if (form.output) sub->add_option("-o,--output", output_, form.outputHelp)->type_name(form.output);
      sub->footer(std::string("Example:\n") + form.example);
      if (form.name == std::string("edit")) AddEditOptions(*sub, edit_);
      if (form.name == std::string("splice")) AddSpliceOptions(*sub, splice_);
    }
    AddPlotOptions(*app_.get_subcommand("plot"));
    AddExportOptions(*app_.get_subcommand("export"));
    app_.get_subcommand("check")
        ->add_option("--keys", command_.keys, "the MACRO list; without it KORVANE.KEY beside the demo")
        ->type_name("FILE");
  }

  // The command, or the help or version text in help (with no command).
  Command Parse(const std::vector<std::string>& args, std::string& help) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them from the back
    try {
      app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      help = app_.get_subcommands().empty() ? std::string(DemToolHelp) : app_.help();
      return {};
    } catch (const CLI::CallForVersion& version) {
      help = std::string(version.what()) + "\n";
      return {};
    } catch (const CLI::ParseError& error) {
      const std::string message = Message(error, args);
      Usage(message, CommandName());
    }
    const CLI::App& sub = *app_.get_subcommands().front();
    command_.name = sub.get_name();
    if (command_.name == "edit") OrderEditSteps(sub, edit_);
    if (FormOf(command_.name).output && sub.get_option("-o")->count() > 0) command_.output = output_;
    return command_;
  }

  // Ends the command with a usage message that points to the help of the
  // command, or to the whole help for a fault before the command.
  [[noreturn]] static void Usage(const std::string& message, const std::string& command) {
    const std::string help = command.empty() ? "korvane-dem --help" : "korvane-dem " + command + " --help";
    throw ToolFailure{ToolBadUsage, message + " (try " + help + ")"};
  }

 private:
  void AddPlotOptions(CLI::App& plot) {
    plot.add_option("--title", command_.title, "the title above the picture; without it the file name")
        ->type_name("TEXT");
    plot.add_option("--width", command_.width, "the width of the picture in pixels (default 1200)")
        ->type_name("PX")
        ->check(CLI::Range(LeastPlotWidth, MostPlotWidth));
  }

  void AddExportOptions(CLI::App& exportCommand) {
    exportCommand.add_flag("--modes", command_.modes,
                           "after the frame rows, a header row and one row per mode record: its element, kind, "
                           "the frame it stands before, length and position");
  }

  // CLI11's failure in the words of the tool.
  std::string Message(const CLI::ParseError& error, const std::vector<std::string>& args) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return ExtraMessage(args);
    if (app_.get_subcommands().empty()) {
      if (app_.remaining().empty()) return "missing command: " + CommandNames();
      return Unknown(app_.remaining().front(), "command");
    }
    const CLI::App& sub = *app_.get_subcommands().front();
    const CommandForm& form = FormOf(sub.get_name());
    if (dynamic_cast<const CLI::RequiredError*>(&error))
      return sub.get_name() + " needs a " + (command_.input.empty() ? form.input : "SECOND");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
      // "--comment: 1 required N=TEXT missing": an option without its value.
      const std::string what = error.what();
      const std::string option = what.substr(0, what.find(':'));
      if (form.output && option == "--output")
        return sub.get_option("-o")->count() > 1 ? "-o given twice" : "-o needs a file name";
      return option + " needs a value";
    }
    return error.what();
  }

  static std::string Unknown(const std::string& arg, const std::string& what) {
    return (arg.size() > 1 && arg[0] == '-' ? "unknown option \"" : "unknown " + what + " \"") + arg + "\"";
  }

  // The extra argument that comes first on the command line: one before
  // the command, or an option or argument the command does not take.
  std::string ExtraMessage(const std::vector<std::string>& args) {
    const std::vector<std::string> extras = app_.remaining(true);
    const auto first = std::find_if(args.begin(), args.end(), [&](const std::string& arg) {
      return std::find(extras.begin(), extras.end(), arg) != extras.end();
    });
    const std::string extra = first == args.end() ? extras.front() : *first;
    const std::string name = app_.get_subcommands().front()->get_name();
    if (std::find(args.begin(), first, name) == first) {
      beforeCommand_ = true;
      return Unknown(extra, "command");
    }
    if (extra.size() > 1 && extra[0] == '-') return "unknown option \"" + extra + "\" for " + name;
    return "unexpected argument \"" + extra + "\"";
  }

  // The command the parse has reached, "" before it.
  std::string CommandName() const {
    return app_.get_subcommands().empty() || beforeCommand_ ? "" : app_.get_subcommands().front()->get_name();
  }

  CLI::App app_;
  bool beforeCommand_ = false;
  Command command_;
  std::string output_;

 public:
  EditOptions edit_;
  SpliceOptions splice_;
};

// Writes the output of a command through the sink and commits it; a
// failure half-way leaves no output under the target name.
template <typename Write>
void WriteOutput(const std::optional<std::string>& name, std::ostream& standardOutput, Write write) {
  ToolOutput output(name, standardOutput);
  write([&output](std::string_view piece) { output.Write(piece); });
  output.Commit();
}

int Info(const Command& command, ToolStreams& streams) {
  const DemoInput input(command.input, streams.in, PastReach::Count);
  const LoadSummary summary = LoadedDemoOf(input.Demo()).summary;
  WriteOutput(std::nullopt, streams.out, [&](const ByteSink& sink) {
    sink(InfoReport(input.ShownName(), input.Demo().length, summary));
  });
  return summary.Refused ? ToolBadInput : ToolSuccess;
}

int Dump(const Command& command, ToolStreams& streams) {
  DemoInput input(command.input, streams.in, PastReach::Keep);
  FileBytes bytes = input.AllBytes();
  try {
    WriteOutput(command.output, streams.out, [&](const ByteSink& sink) { DumpDemo(input.Demo(), bytes, sink); });
  } catch (const ErrorCode& error) {
    throw ToolFailure{ToolBadInput, "cannot read " + input.ShownName() + ": " + FaultText(error.code())};
  }
  return ToolSuccess;
}

int Build(const Command& command, ToolStreams& streams) {
  const std::string shown = ShownInputName(command.input);
  std::ifstream file;
  if (command.input != StandardStream) {
    std::error_code ec;
    if (std::filesystem::is_directory(command.input, ec))
      throw ToolFailure{ToolBadInput, "cannot read " + shown + ": it is a directory"};
    file.open(command.input, std::ios::binary);
    if (!file) throw ToolFailure{ToolBadInput, "cannot read " + shown + ": " + std::strerror(errno)};
  }
  std::istream& text = command.input == StandardStream ? streams.in : file;
  try {
    WriteOutput(command.output, streams.out, [&](const ByteSink& sink) { BuildDemo(text, sink); });
  } catch (const TextError& error) {
    throw ToolFailure{ToolBadInput, shown + ":" + std::to_string(error.Line) + ":" +
                                        std::to_string(error.Column) + ": " + error.Message};
  } catch (const std::ios_base::failure&) {
    throw ToolFailure{ToolBadInput, "cannot read " + shown + ": " + std::strerror(errno)};
  }
  return ToolSuccess;
}

// For a demo the editor refuses: the message and exit status 1, after
// the output has been written for the frames before the load stops.
int LoadOutcomeStatus(const DemoInput& input, const LoadedDemo& demo, ToolStreams& streams) {
  if (!demo.summary.Refused) return ToolSuccess;
  const int frames = demo.store.FrameCount();
  streams.err << ToolPrefix << "the editor refuses " << input.ShownName() << " at position " << demo.summary.RefusedAt
              << ": " << demo.summary.Refusal << "; "
              << (frames == 0   ? std::string("no frame comes before the load stops")
                  : frames == 1 ? std::string("the output holds the 1 frame before the load stops")
                                : "the output holds the " + std::to_string(frames) + " frames before the load stops")
              << "\n";
  return ToolBadInput;
}

int Plot(const Command& command, ToolStreams& streams) {
  const DemoInput input(command.input, streams.in, PastReach::Count);
  const LoadedDemo demo = LoadedDemoOf(input.Demo());
  PlotOptions options;
  options.Title = !command.title.empty()          ? command.title
                  : command.input == StandardStream ? input.ShownName()
                                                   : std::filesystem::path(command.input).filename().string();
  options.Width = command.width;
  // The editor reads the MACRO list from the directory it works in, where
  // the demo is: the key list beside the demo tells which comments are
  // MACRO commands.
  if (command.input != StandardStream) {
    std::string note;
    options.MacroNames = MacroNamesBeside(command.input, note);
    if (!note.empty()) streams.err << ToolPrefix << note << "\n";
  }
  WriteOutput(command.output, streams.out, [&](const ByteSink& sink) { sink(PlotDemo(demo, options)); });
  return LoadOutcomeStatus(input, demo, streams);
}

int Export(const Command& command, ToolStreams& streams) {
  const DemoInput input(command.input, streams.in, PastReach::Count);
  const LoadedDemo demo = LoadedDemoOf(input.Demo());
  WriteOutput(command.output, streams.out, [&](const ByteSink& sink) { sink(DemoTable(demo, command.modes)); });
  return LoadOutcomeStatus(input, demo, streams);
}

int Run(const std::vector<std::string>& args, ToolStreams& streams) {
  Parser parser;
  std::string help;
  const Command command = parser.Parse(args, help);
  if (!help.empty()) {
    streams.out << help;
    return ToolSuccess;
  }
  if (command.name == "info") return Info(command, streams);
  if (command.name == "dump") return Dump(command, streams);
  if (command.name == "plot") return Plot(command, streams);
  if (command.name == "export") return Export(command, streams);
  if (command.name == "check") return RunCheck(command.input, command.keys, streams);
  if (command.name == "edit" || command.name == "splice") {
    if (!command.output) Parser::Usage(command.name + " needs -o " + FormOf(command.name).output, command.name);
    if (command.name == "edit") return RunEdit(command.input, *command.output, parser.edit_, streams.err);
    return RunSplice(command.input, *command.output, parser.splice_, streams.err);
  }
  // Bytes on a terminal are of no use and can upset it; "-o -" is
  // standard output too.
  if (command.output.value_or(std::string(StandardStream)) == StandardStream && streams.outIsTerminal)
    Parser::Usage("build writes bytes: give -o FILE or redirect standard output", command.name);
  return Build(command, streams);
}

}  // namespace

int RunDemTool(const std::vector<std::string>& args, ToolStreams streams) {
  try {
    return Run(args, streams);
  } catch (const ToolFailure& failure) {
    streams.err << ToolPrefix << failure.message << "\n";
    return failure.status;
  } catch (const ErrorCode& error) {
    // A file operation that no part of the command names.
    streams.err << ToolPrefix << ErrorInWords(error.code()) << "\n";
    return ToolBadInput;
  } catch (const std::bad_alloc&) {
    streams.err << ToolPrefix << FaultText(NumberOf(ErrorNumber::OutOfMemory)) << "\n";
    return ToolBadInput;
  }
}

}  // namespace korvane
