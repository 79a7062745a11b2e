// Parsing the command line with CLI11 (the only file that includes it: its
// headers are the slowest to compile) into one command with its input and
// options, the usage messages, and running the command from its input to
// its output, as it reads.
#include "demtool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/errors.h"
#include "base/visible_text.h"
#include "demtool/captions.h"
#include "demtool/check_command.h"
#include "demtool/demo_info.h"
#include "demtool/demo_input.h"
#include "demtool/demo_plot.h"
#include "demtool/demo_table.h"
#include "demtool/diff_command.h"
#include "demtool/edit_command.h"
#include "demtool/loaded_demo.h"
#include "demtool/plot_marks.h"
#include "demtool/load_summary.h"
#include "demtool/splice_command.h"
#include "demtool/text_form.h"
#include "demtool/tool_constants.h"
#include "demtool/tool_failure.h"
#include "demtool/tool_help.h"
#include "demtool/tool_files.h"
#include "demtool/tool_output.h"
#include "demtool/tool_streams.h"
#include "engine/steps_file.h"
#include "platform/files.h"
#include "platform/list_fields.h"
#include "format/demo_scan.h"

namespace korvane {
namespace {

// Turns an argument list into one command, checks it and runs it, ending in a message and an exit
// status. One table of commands feeds the parser, its help, the fault messages and the help
// entries other code can ask for. CLI11 writes values into the parser's own members, so these are
// read after the parse; the steps of edit then get a second pass that restores their order. Usage
// checks come before the input is opened or the output written, and the commands written out here
// commit their output last. Faults travel as exceptions to the outermost function, which turns
// them into the status.
constexpr const char* Version = "korvane-dem 1.0 (text form version 1)";
// The version line is a literal and cannot follow TextVersion by itself: raising that constant
// stops the compile here until the text above and this test are both changed.
static_assert(TextVersion == 1, "the version line names the text form's version");

// The parser binds its options straight to these members, so an initial value here is what a
// command runs with when the option is not given. The commands share the one struct, as a single
// one runs; the larger option sets of edit, splice and diff are kept in the parser beside it.
struct Command {
  std::string name;
  std::string input;
  // Stays empty unless -o was given, and WriteOutput then takes standard output. For edit and
  // splice CheckUsage refuses an empty one, so that Run may dereference it.
  std::optional<std::string> output;
  std::string title;              // plot
  int width = DefaultPlotWidth;   // plot
  TableOptions table;             // export
  std::string format = "csv";     // export: csv, srt or vtt
  bool allComments = false;       // export's captions: commands and marks too
  std::optional<std::string> keys;  // check
};

// What each command is called with, for its parser and its help.
struct CommandForm {
  // Also the key by which FormOf finds the row and the word the user types, so it has to agree
  // with the names compared in Run, OutputRequired and the Parser's constructor.
  const char* name;
  const char* summary;
  const char* input;  // the name of its one argument
  const char* inputHelp;
  const char* output;  // the name of the -o value, or nullptr without -o
  const char* outputHelp;
  const char* example;
};

// The order of the rows is the order of the commands in the "missing command" message and in
// CommandHelps. A row alone gives a command its parser and help; to run it needs a branch in Run
// as well.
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
    {"export", "A table of a demo's frames as CSV (RFC 4180, comments in UTF-8): one row per loaded frame; "
               "or its comments as subtitles (SRT, WebVTT) for caption editors, each from its frame's time to "
               "the next one's.",
     "FILE", "the demo file; - for standard input", "OUT",
     "the table or subtitles to write; without -o standard output",
     "  korvane-dem export examples/CLIMB.DEM -o climb.csv --modes\n"
     "  korvane-dem export examples/CLIMB.DEM -o climb.srt --format srt\n"
     "Exit status 1 for a demo the editor refuses; the frames before the load stops are written all the same."},
    {"edit", "A demo loaded as the editor loads it, the steps applied in the order given and the result saved "
             "by the editor's writer: the bytes the editor saves after the same keys and answers.",
     "IN.DEM", "the demo to edit; - for standard input", "OUT.DEM",
     "the demo to write (required); - for standard output",
     "  korvane-dem edit CLIMB.DEM -o CLIMB2.DEM --import CLIMB.BRD --mark --translate --centre --seed 1\n"
     "  korvane-dem edit CLIMB.DEM -o CLIMB2.DEM --captions climb.srt\n"
     "The MACRO list is KORVANE.KEY beside IN.DEM, or --keys FILE. Exit status 1 on a failure; "
     "nothing is written then."},
    {"check", "The commands written as comments, checked before they run: every command a translation would "
              "carry out, with what it does, and every problem, with its frame and what to do, in frame order.",
     "IN.DEM", "the demo file; - for standard input", nullptr, nullptr,
     "  korvane-dem check examples/CLIMB.DEM\n"
     "The MACRO list is KORVANE.KEY beside IN.DEM, or --keys FILE. Exit status 0 without a problem, 1 with "
     "one, 2 on a usage or file error."},
    {"splice", "The splicing utility: a mode file or demo and a demo joined into a new demo; the proposal "
               "is shown on standard error. A first demo's last mode record gives way to the second demo's "
               "leading one, and an output that would not load at the joint is refused, nothing written.",
     "FIRST", "the mode file (.MOD) or demo (.DEM) put first", "OUT.DEM",
     "the demo to write (required); - for standard output",
     "  korvane-dem splice PANEL.MOD LAND.DEM -o PANLAND.DEM\n"
     "  korvane-dem edit examples/LANDING.DEM -o BARE.DEM --no-modes\n"
     "  korvane-dem splice examples/CLIMB.DEM BARE.DEM -o LANDING2.DEM --mode-only\n"
     "--mode-only puts the first demo's leading mode record in front of a demo that has none. "
     "Exit status 1 on a failure; nothing is written then."},
    {"diff", "Two demos compared frame by frame, by frame number, each read as the editor's loader reads it: "
             "one line for each difference in frame order (comments, key series, seconds, position and "
             "attitude, frames only one holds, mode records, the cut, the trailing mode, the bytes after the "
             "last record), then a line that sums them up.",
     "A.DEM", "the first demo; - for standard input", nullptr, nullptr,
     "  korvane-dem edit examples/CLIMB.DEM -o CLIMB2.DEM --comment \"12=over the ridge\"\n"
     "  korvane-dem diff examples/CLIMB.DEM CLIMB2.DEM --tolerance 0.1\n"
     "Exit status 0 when the demos are the same (nothing is written), 1 when they differ, 2 on trouble; "
     "a demo the editor refuses is compared up to where its load stops."},
};

// The result of the search is dereferenced without a test for the end of the table, so the name
// must be that of a row. The callers here pass the name of a subcommand that the Parser made from
// this same table.
const CommandForm& FormOf(const std::string& name) {
  return *std::find_if(std::begin(CommandForms), std::end(CommandForms),
                       [&](const CommandForm& form) { return form.name == name; });
}

// edit and splice write a demo and have no standard output of their own.
bool OutputRequired(const std::string& name) { return name == "edit" || name == "splice"; }

// The names as a phrase for a message: nothing before the first, " or " before the last and a
// comma before the others, which gives "info, dump, build, plot, export, edit, check, splice or
// diff".
std::string CommandNames() {
  std::string names;
  for (std::size_t i = 0; i < std::size(CommandForms); ++i)
    names += (i == 0 ? "" : i + 1 == std::size(CommandForms) ? " or " : ", ") + std::string(CommandForms[i].name);
  return names;
}

// The options of edit: its steps, kept in the order given, and its save
// options.
void AddEditOptions(CLI::App& edit, EditOptions& options) {
  // These options are added to the edit command and also to a fresh parser for each line of a
  // steps file, so one added here becomes valid in both places. If it is a step it needs a row in
  // OrderEditSteps too; if it is a save option, a line in TakeStepsFile that carries it over.
  edit.add_option("--import", options.imports, "import a comment list (the main menu's I)")->type_name("LIST");
  edit.add_option("--comment", options.comments, "replace the comment of frame N (70 characters at most)")
      ->type_name("N=TEXT");
  edit.add_option("--keys-of", options.keysOf, "replace the key series of frame N, e.g. 5=70,80")
      ->type_name("N=CODES");
  // This flag and the three after it are bound to no variable. Their trace is their place in
  // CLI11's parse order, where OrderEditSteps picks them up as steps without a value.
  edit.add_flag("--clear-keys")->description("clear every key series (the frame menu's Ctrl-K)");
  edit.add_flag("--mark")->description("mark frames without a comment with #N (M)");
  edit.add_flag("--unmark")->description("remove the #N marks (Ctrl-U)");
  edit.add_flag("--translate")->description("translate the commands in the comments (T)");
  edit.add_option("--keys", options.keys, "the MACRO list; without it KORVANE.KEY beside the input")
      ->type_name("FILE");
  edit.add_flag("--no-modes", options.noModes, "save without the mode records (N to \"with modes?\")");
  edit.add_flag("--centre", options.centre, "centre the comments (Y to \"Messages centered?\")");
  edit.add_flag("--startup", options.startup, "also write fs4.dem beside the output file");
  edit.add_option("--seed", options.seeds,
                  "the time of day in seconds that seeds the turbulence of the translations after it (and, "
                  "for the first, before it)")
      ->type_name("N");
  edit.add_option("--captions", options.captions,
                  "put the captions of an SRT or WebVTT file on the frames they start in; other frames keep "
                  "their comments")
      ->type_name("FILE");
  edit.add_option("--steps", options.stepsFiles,
                  "the steps of a file written by the editor's history (H, W), one a line, run in place")
      ->type_name("FILE");
  edit.add_flag("--force", options.force, "replace an existing output file");
}

// Declared ahead because it and TakeStepsFile call each other: ordering the command line opens the
// steps files named there, and each line of such a file is ordered by the same function.
void OrderEditSteps(const CLI::App& edit, EditOptions& options, const std::string& origin);

// The steps of a steps file put in at its place; its save options count as
// given on the command line, and a list or MACRO file it names is found
// beside it.
void TakeStepsFile(const std::string& name, EditOptions& options) {
  const std::filesystem::path file(name);
  const std::string text = Within("the steps file " + name, [&] { return ReadFileAt(file, ListFileLimit).Data(); });
  for (const StepsFileLine& line : StepsFileLines(text)) {
    // Names the place as file and line, such as "climb.steps:3". It leads the refusals below and
    // is stored with the step, so that a step can still be traced to its line after it has been
    // merged with the others.
    const std::string origin = name + ":" + std::to_string(line.number);
    const auto refuse = [&](const std::string& why) { throw ToolFailure{ToolBadUsage, origin + ": " + why}; };
    if (line.option == "--steps") refuse("a steps file cannot name another");
    // A fresh parser and fresh options for each line: given then holds what this line set and
    // nothing from the lines before, and the line is held to the same rules as the command line.
    CLI::App app;
    EditOptions given;
    AddEditOptions(app, given);
    // Option and value go in as two tokens and are not split at blanks: "--comment" with the value
    // "12=over the ridge" reaches CLI11 as one whole comment text.
    std::vector<std::string> tokens{line.option};
    if (line.hasValue) tokens.push_back(line.value);
    std::vector<std::string> reversed(tokens.rbegin(), tokens.rend());
    try {
      app.parse(reversed);
    } catch (const CLI::ParseError&) {
      // CLI11's calls for help are ParseErrors as well, so a line with --help is refused here like
      // an unknown option. The wording depends on whether the line had a value, since an option
      // without one may be a known option that lacks it.
      refuse(line.hasValue ? "\"" + line.option + " " + line.value + "\" is no step of edit"
                           : "\"" + line.option + "\" is no step of edit, or needs a value");
    }
    // Must come before the steps are ordered, because ordering copies the names into the steps.
    // With the steps file demos/climb.steps the list CLIMB.BRD becomes demos/CLIMB.BRD; an
    // absolute path stays as it is, since joining a directory with an absolute path gives the
    // latter.
    for (std::vector<std::string>* files : {&given.imports, &given.captions})
      for (std::string& list : *files) list = (file.parent_path() / list).string();
    OrderEditSteps(app, given, origin);
    // Appended while OrderEditSteps is still walking the command line: the steps given before
    // --steps are in the list already, and those after it follow later.
    options.steps.insert(options.steps.end(), given.steps.begin(), given.steps.end());
    // The file is read after the command line has been parsed, so a --keys in it replaces one
    // given there, and a later line replaces an earlier one.
    if (given.keys) options.keys = (file.parent_path() / *given.keys).string();
    // The four switches are joined by "or": a steps file can turn one on but cannot turn off what
    // the command line or an earlier line has set. CheckUsage runs after this merge, so a
    // --startup from a file is checked against the output like one typed by the user.
    options.noModes = options.noModes || given.noModes;
    options.centre = options.centre || given.centre;
    options.startup = options.startup || given.startup;
    options.force = options.force || given.force;
  }
}

// Puts the steps into the order they were given, after the parse, with
// the steps of each steps file in its place.
void OrderEditSteps(const CLI::App& edit, EditOptions& options, const std::string& origin) {
  // Ties an option to the kind of step it makes. values points to the list CLI11 filled for that
  // option, or is null for a flag; used counts the values already handed to steps and so is the
  // index of the next one.
  struct Source {
    const char* name;
    EditStep::Kind kind;
    const std::vector<std::string>* values;
    std::size_t used = 0;
  };
  // An option that is not in this table, such as --keys or --force, makes no step and has no
  // order. --steps is left out because it stands for a run of steps and is handled apart in the
  // loop.
  Source sources[] = {{"--import", EditStep::Import, &options.imports},
                      {"--comment", EditStep::Comment, &options.comments},
                      {"--keys-of", EditStep::KeysOf, &options.keysOf},
                      {"--clear-keys", EditStep::ClearKeys, nullptr},
                      {"--mark", EditStep::Mark, nullptr},
                      {"--unmark", EditStep::Unmark, nullptr},
                      {"--translate", EditStep::Translate, nullptr},
                      {"--seed", EditStep::Seed, &options.seeds},
                      {"--captions", EditStep::Captions, &options.captions}};
  std::size_t stepsFiles = 0;
  // CLI11 gathers the values by option and keeps the order separately; this loop joins the two
  // again. For --comment 1=A --mark --comment 2=B the list holds 1=A and 2=B and the order is
  // comment, mark, comment: the first entry takes value 0, the mark takes none, and the last takes
  // value 1.
  for (const CLI::Option* option : edit.parse_order()) {
    if (option->check_lname("steps")) TakeStepsFile(options.stepsFiles[stepsFiles++], options);
    // check_lname wants the long name without its dashes, hence the two characters skipped in each
    // name.
    for (Source& source : sources)
      if (option->check_lname(source.name + 2))
        options.steps.push_back({{source.kind, source.values ? (*source.values)[source.used++] : ""}, origin});
  }
}

// The options of splice: its second file, --mode-only and --force.
void AddSpliceOptions(CLI::App& splice, SpliceOptions& options) {
  // Positionals are filled in the order they are added. The constructor has added the first file
  // before it calls this function, so the second one on the command line lands here; the second
  // demo of diff relies on the same order.
  splice.add_option("SECOND", options.second, "the demo put after the first file")->required()->type_name("");
  splice.add_flag("--mode-only", options.modeOnly,
                  "take only the first demo's mode record (M to \"(S)plice whole demo or just steal (M)ode?\")");
  splice.add_flag("--force", options.force, "replace an existing output file");
}

// The options of diff: its second demo, --tolerance and --stat.
void AddDiffOptions(CLI::App& diff, DiffOptions& options) {
  diff.add_option("B.DEM", options.second, "the second demo; - for standard input")->required()->type_name("");
  diff.add_option("--tolerance", options.tolerance,
                  "position and attitude differ only by more than this, in their own units (degrees for the "
                  "angles); without it any change of the stored value")
      ->type_name("VALUE")
      ->check(CLI::Validator(
          [](const std::string& value) {
            // An empty return means valid to CLI11. The whole text must be a number: "0.1" passes,
            // "0.1x" leaves end at the x, "inf" and "nan" are parsed but are not finite, and "-1"
            // is below 0. The test for an empty value is needed because strtod then leaves end at
            // the terminator, which would look like a number read to its end.
            char* end = nullptr;
            const double tolerance = std::strtod(value.c_str(), &end);
            const bool number = !value.empty() && *end == '\0' && std::isfinite(tolerance) && tolerance >= 0;
            return number ? std::string() : "\"" + value + "\" is no number of 0 or more";
          },
          ""));
  diff.add_flag("--stat", options.stat, "only the count of each kind of difference, and the total");
}

// The parser of the whole command line: one subcommand for each command,
// each with its own --help.
class Parser {
 public:
  // The options keep references to the members of this object, so a Parser must not be copied or
  // moved once it is built, and it serves a single parse. The body runs after all members exist,
  // which lets app_ refer to members declared below it.
  Parser() {
    app_.name("korvane-dem");
    // Exactly one command is asked for, so Parse can take the front of the subcommand list after a
    // parse without a fault. Without any, CLI11 throws, and Message words the failure.
    app_.require_subcommand(1);
    app_.set_version_flag("--version", Version);
    for (const CommandForm& form : CommandForms) {
      CLI::App* sub = app_.add_subcommand(form.name, form.summary);
      // All subcommands write their first argument to the same command_.input, and -o to the same
      // output_; this works because just one of them is parsed.
      sub->add_option(form.input, command_.input, form.inputHelp)->required()->type_name("");
      if (form.output) sub->add_option("-o,--output", output_, form.outputHelp)->type_name(form.output);
      sub->footer(std::string("Example:\n") + form.example);
      if (form.name == std::string("edit")) AddEditOptions(*sub, edit_);
      if (form.name == std::string("splice")) AddSpliceOptions(*sub, splice_);
      if (form.name == std::string("diff")) AddDiffOptions(*sub, diff_);
    }
    // These need the subcommands made by the loop. get_subcommand throws for an unknown name, so
    // plot, export and check must remain rows of the table.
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
      // CLI11 reports help, version and faults alike by throwing, and the first two are kinds of
      // ParseError too: their handlers have to stand before the general one, or --help would end
      // as a usage fault.
      app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      // With no command reached, the tool's own help text is given; after a command, as in
      // "korvane-dem plot --help", app_.help() passes on to the help of that command.
      help = app_.get_subcommands().empty() ? std::string(DemToolHelp) : app_.help();
      return {};
    } catch (const CLI::CallForVersion& version) {
      help = std::string(version.what()) + "\n";
      return {};
    } catch (const CLI::ParseError& error) {
      // Kept as a statement of its own: Message may set beforeCommand_, which CommandName reads.
      // As two arguments of one call they could be evaluated in either order, and the hint might
      // then point to the wrong help.
      const std::string message = Message(error, args);
      Usage(message, CommandName());
    }
    const CLI::App& sub = *app_.get_subcommands().front();
    command_.name = sub.get_name();
    // Has to follow the parse, which fills both the value lists and the parse order. The empty
    // origin marks steps typed on the command line, as against those with a file and line.
    if (command_.name == "edit") OrderEditSteps(sub, edit_, "");
    // The form is asked first because get_option throws on a command without -o. The count then
    // tells an option that was not given from its value, which output_ alone, a plain string,
    // cannot.
    if (FormOf(command_.name).output && sub.get_option("-o")->count() > 0) command_.output = output_;
    return command_;
  }

  // Ends the command with a usage message that points to the help of the
  // command, or to the whole help for a fault before the command.
  [[noreturn]] static void Usage(const std::string& message, const std::string& command) {
    // A missing output of edit, for example, reads "edit needs -o OUT.DEM (try korvane-dem edit
    // --help)".
    const std::string help = command.empty() ? "korvane-dem --help" : "korvane-dem " + command + " --help";
    throw ToolFailure{ToolBadUsage, message + " (try " + help + ")"};
  }

 private:
  void AddPlotOptions(CLI::App& plot) {
    plot.add_option("--title", command_.title, "the title above the picture; without it the file name")
        ->type_name("TEXT");
    // The default is written into the help text by hand, so the text has to follow when
    // DefaultPlotWidth changes. Both ends of the range are accepted.
    plot.add_option("--width", command_.width, "the width of the picture in pixels (default 1200)")
        ->type_name("PX")
        ->check(CLI::Range(LeastPlotWidth, MostPlotWidth));
  }

  void AddExportOptions(CLI::App& exportCommand) {
    // The options are accepted here with any --format, as the format may come later on the line;
    // CheckExportOptions refuses the pairs that do not fit once all are known.
    exportCommand.add_flag("--modes", command_.table.withModes,
                           "after the frame rows, a header row and one row per mode record: its element, kind, "
                           "the frame it stands before, length and position");
    exportCommand.add_flag("--signed-angles", command_.table.signedAngles,
                           "pitch and bank from -180 to 180 (180 stays 180) instead of 0 to 360");
    // A format added to the list of members also needs a case in Export, which writes whatever is
    // neither csv nor vtt as SRT.
    exportCommand.add_option("--format", command_.format,
                             "csv (the default), or the comments as subtitles: srt (SubRip) or vtt (WebVTT), "
                             "in UTF-8, each from its frame's time to the next one's, the last to the end")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"csv", "srt", "vtt"}));
    exportCommand.add_flag("--all", command_.allComments,
                           "with srt or vtt: the translator's commands and the #N marks too, as written");
  }

  // CLI11's failure in the words of the tool.
  std::string Message(const CLI::ParseError& error, const std::vector<std::string>& args) {
    // Extras are told first because their message needs the arguments as typed. The case without a
    // command has to come before the front of the subcommand list is taken, which would not exist.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return ExtraMessage(args);
    if (app_.get_subcommands().empty()) {
      // Nothing left over means that no command was typed. Otherwise the first leftover is blamed:
      // "korvane-dem foo" gives unknown command "foo", and "korvane-dem --foo" gives unknown
      // option "--foo".
      if (app_.remaining().empty()) return "missing command: " + CommandNames();
      return Unknown(app_.remaining().front(), "command");
    }
    const CLI::App& sub = *app_.get_subcommands().front();
    const CommandForm& form = FormOf(sub.get_name());
    // CLI11 has stored the arguments it found before it misses one, so an empty input means the
    // first is missing and a filled one the second: "splice PANEL.MOD" gives "splice needs a
    // SECOND".
    if (dynamic_cast<const CLI::RequiredError*>(&error))
      return sub.get_name() + " needs a " + (command_.input.empty() ? std::string(form.input) : SecondName(sub));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
      // "--comment: 1 required N=TEXT missing": an option without its value.
      const std::string what = error.what();
      const std::string option = what.substr(0, what.find(':'));
      // CLI11 names the option by its long form, while the message uses the -o of the help. The
      // same exception type covers a missing value and an option given twice, and the count tells
      // them apart.
      if (form.output && option == "--output")
        return sub.get_option("-o")->count() > 1 ? "-o given twice" : "-o needs a file name";
      return option + " needs a value";
    }
    return error.what();
  }

  // The name of a command's second argument: SECOND, B.DEM.
  static std::string SecondName(const CLI::App& sub) {
    // Finds the positional that is not the command's first argument; a command with one argument
    // gives an empty name.
    for (const CLI::Option* option : sub.get_options())
      if (option->get_positional() && option->get_name() != FormOf(sub.get_name()).input) return option->get_name();
    return "";
  }

  static std::string Unknown(const std::string& arg, const std::string& what) {
    // A lone "-" stands for standard input elsewhere, so it is not called an option; that takes a
    // dash with something after it.
    return (arg.size() > 1 && arg[0] == '-' ? "unknown option \"" : "unknown " + what + " \"") + arg + "\"";
  }

  // The extra argument that comes first on the command line: one before
  // the command, or an option or argument the command does not take.
  std::string ExtraMessage(const std::vector<std::string>& args) {
    // With true the leftovers of the subcommand are included. CLI11 gives them as texts without
    // their positions, so the arguments are searched for the first that matches one of them.
    const std::vector<std::string> extras = app_.remaining(true);
    const auto first = std::find_if(args.begin(), args.end(), [&](const std::string& arg) {
      return std::find(extras.begin(), extras.end(), arg) != extras.end();
    });
    // If no argument is spelled like a leftover, CLI11's first one is used; the message then still
    // names something.
    const std::string extra = first == args.end() ? extras.front() : *first;
    const std::string name = app_.get_subcommands().front()->get_name();
    // If the command's name is not found before the extra, the extra came first. For "--foo info
    // X.DEM" nothing stands before --foo, so it is told as an unknown option of the whole tool;
    // for "info X.DEM Y.DEM" the name is found ahead of Y.DEM, which becomes an unexpected
    // argument.
    if (std::find(args.begin(), first, name) == first) {
      beforeCommand_ = true;
      return Unknown(extra, "command");
    }
    if (extra.size() > 1 && extra[0] == '-') return "unknown option \"" + extra + "\" for " + name;
    return "unexpected argument \"" + extra + "\"";
  }

  // The command the parse has reached, "" before it.
  std::string CommandName() const {
    // The flag matters because CLI11 goes on past an unknown argument and may reach a command
    // after it; the hint should then still point to the whole help.
    return app_.get_subcommands().empty() || beforeCommand_ ? "" : app_.get_subcommands().front()->get_name();
  }

  // The friend lives outside the unnamed namespace, so it is named in full, which requires that an
  // included header has declared it already. It reads app_ to list the options.
  friend std::vector<CommandHelp> korvane::CommandHelps();

  CLI::App app_;
  // Set by ExtraMessage alone, and read by CommandName after it.
  bool beforeCommand_ = false;
  Command command_;
  std::string output_;

 public:
  // Open to Run and CheckUsage, which read them after Parse. They hold given values just for the
  // command that was parsed; the others keep their defaults.
  EditOptions edit_;
  SpliceOptions splice_;
  DiffOptions diff_;
};

// Writes the output of a command through the sink and commits it; a
// failure half-way leaves no output under the target name.
template <typename Write>
void WriteOutput(const std::optional<std::string>& name, const StandardStreams& standard, Write write) {
  // write gets a sink that refers to this local output, so it must not keep the sink after it
  // returns. If write throws, Commit is not reached; Build counts on this when a fault shows up
  // late in the text.
  ToolOutput output(name, standard);
  write([&output](std::string_view piece) { output.Write(piece); });
  output.Commit();
}

// A refused load is a result here and not an exception: the summary carries it, the report is
// written and committed, and the status is taken from it last.
int Info(const Command& command, StandardStreams& standard) {
  const DemoInput input(command.input, standard, PastReach::Left);
  const LoadSummary summary = LoadedDemoOf(input.Demo()).summary;
  WriteOutput(std::nullopt, standard, [&](const ByteSink& sink) {
    sink(InfoReport(PrintedText(input.ShownName()), {input.Demo().length, input.GoesPastReach()}, summary));
  });
  return summary.Refused ? ToolBadInput : ToolSuccess;
}

// Works on the bytes without loading them as the editor does, so a demo the editor would refuse is
// dumped like any other and gives success. It is also the one command here that opens its input
// with PastReach::Shown.
int Dump(const Command& command, StandardStreams& standard) {
  DemoInput input(command.input, standard, PastReach::Shown);
  FileBytes bytes = input.AllBytes();
  try {
    WriteOutput(command.output, standard, [&](const ByteSink& sink) { DumpDemo(input.Demo(), bytes, sink); });
  } catch (const ErrorCode& error) {
    // An ErrorCode carries no file name; here it is told as a failure to read the input, under the
    // name shown to the user.
    CannotRead(input.ShownName(), error.code());
  }
  return ToolSuccess;
}

int Build(const Command& command, StandardStreams& standard) {
  const std::string shown = ShownInputName(command.input);
  InputFile text = OpenToolInput(command.input, standard);
  try {
    // The text is read and the bytes are passed to the sink as one operation, so a fault in the
    // text can surface after part of the output has been written.
    WriteOutput(command.output, standard, [&](const ByteSink& sink) { BuildDemo(text, sink); });
  } catch (const TextError& error) {
    // The place is put in front in the form name, line, column, such as "climb.txt:12:5: " and
    // then the message.
    throw ToolFailure{ToolBadInput, shown + ":" + std::to_string(error.Line) + ":" +
                                        std::to_string(error.Column) + ": " + error.Message};
  } catch (const ErrorCode& error) {
    CannotRead(shown, error.code());
  }
  return ToolSuccess;
}

// For a demo the editor refuses: the message and exit status 1, after
// the output has been written for the frames before the load stops.
int LoadOutcomeStatus(const DemoInput& input, const LoadedDemo& demo, StandardStreams& standard) {
  // Call it after the output has been committed: the message says what the output holds, which
  // would be untrue before that. The count is taken from the loaded store, which ends where the
  // load stopped.
  if (!demo.summary.Refused) return ToolSuccess;
  const int frames = demo.store.FrameCount();
  standard.Say("the editor refuses " + input.ShownName() + " at position " + std::to_string(demo.summary.RefusedAt) +
               ": " + demo.summary.Refusal + "; " +
               (frames == 0   ? std::string("no frame comes before the load stops")
                : frames == 1 ? std::string("the output holds the 1 frame before the load stops")
                              : "the output holds the " + std::to_string(frames) + " frames before the load stops"));
  return ToolBadInput;
}

// The editor reads the MACRO list from the directory it works in, where
// the demo is: the key list beside the demo tells which comments are MACRO
// commands.
std::vector<std::string> MacroNamesOf(const Command& command, StandardStreams& standard) {
  // Standard input has no directory to look in, so no names are given and a comment that calls a
  // MACRO cannot be told from a plain one.
  if (command.input == StandardStream) return {};
  std::string note;
  std::vector<std::string> names = MacroNamesBeside(command.input, note);
  if (!note.empty()) standard.Say(note);
  return names;
}

int Plot(const Command& command, StandardStreams& standard) {
  const DemoInput input(command.input, standard, PastReach::Left);
  const LoadedDemo demo = LoadedDemoOf(input.Demo());
  // The title is the first of these that applies: the --title text, the shown name for standard
  // input, or the file name without its directory, so that examples/CIRCUIT.DEM gives CIRCUIT.DEM.
  // An empty --title counts as none.
  PlotOptions options;
  // The picture is UTF-8 markup: a name's control characters and stray
  // bytes, which markup cannot hold, are shown as escapes.
  options.Title = VisibleText(!command.title.empty()          ? command.title
                              : command.input == StandardStream ? input.ShownName()
                                                               : std::filesystem::path(command.input).filename().string(),
                              TextCoding::Utf8);
  options.Width = command.width;
  options.MacroNames = MacroNamesOf(command, standard);
  WriteOutput(command.output, standard, [&](const ByteSink& sink) { sink(PlotDemo(demo, options)); });
  return LoadOutcomeStatus(input, demo, standard);
}

int Export(const Command& command, StandardStreams& standard) {
  const DemoInput input(command.input, standard, PastReach::Left);
  const LoadedDemo demo = LoadedDemoOf(input.Demo());
  if (command.format == "csv") {
    WriteOutput(command.output, standard, [&](const ByteSink& sink) { sink(DemoTable(demo, command.table)); });
  } else {
    // With --all the commands are shown as well and need not be told from plain comments, so the
    // MACRO list is not looked up and no note about it appears.
    const CaptionChoice choice{command.format == "vtt" ? CaptionFormat::Vtt : CaptionFormat::Srt,
                               command.allComments, command.allComments ? std::vector<std::string>{}
                                                                       : MacroNamesOf(command, standard)};
    WriteOutput(command.output, standard, [&](const ByteSink& sink) { sink(CaptionText(demo, choice)); });
  }
  return LoadOutcomeStatus(input, demo, standard);
}

// The options of the table and of the captions stay with their formats.
void CheckExportOptions(const Command& command) {
  // An option that does not fit the format is refused instead of being ignored. As csv is the
  // default, --all without --format is refused too.
  const bool table = command.format == "csv";
  if (!table && command.table.withModes) Parser::Usage("--modes is for --format csv", command.name);
  if (!table && command.table.signedAngles) Parser::Usage("--signed-angles is for --format csv", command.name);
  if (table && command.allComments) Parser::Usage("--all is for --format srt or vtt", command.name);
}

// The usage faults that only the command's options together show, told
// before any file is opened or any question of replacing the output.
void CheckUsage(const Command& command, Parser& parser, const StandardStreams& standard) {
  // True for a missing -o as well as for "-o -". The test for a required output has to come first:
  // Usage throws there, so the --startup test below can dereference the output of edit.
  const bool toStandardOutput = IsStandardOutput(command.output);
  if (OutputRequired(command.name) && !command.output)
    Parser::Usage(command.name + " needs -o " + FormOf(command.name).output, command.name);
  // fs4.dem goes beside an output file; standard output, a device and a
  // FIFO are written through, and nothing is saved beside them.
  if (command.name == "edit" && parser.edit_.startup &&
      (toStandardOutput || KindOf(*command.output) == PathKind::Stream))
    Parser::Usage("--startup writes fs4.dem beside the output: give -o FILE", command.name);
  // The steps files have been merged during the parse, so this covers their steps along with those
  // of the command line.
  if (command.name == "edit") CheckEditValues(parser.edit_);
  if (command.name == "export") CheckExportOptions(command);
  // Standard input is read once.
  if (command.name == "diff" && command.input == StandardStream && parser.diff_.second == StandardStream)
    Parser::Usage("diff reads standard input once: only one of A.DEM and B.DEM may be -", command.name);
  // Bytes on a terminal are of no use and can upset it; "-o -" is
  // standard output too.
  if (command.name == "build" && toStandardOutput && standard.OutputIsTerminal())
    Parser::Usage("build writes bytes: give -o FILE or redirect standard output", command.name);
}

int Run(const std::vector<std::string>& args, StandardStreams& standard) {
  Parser parser;
  std::string help;
  const Command command = parser.Parse(args, help);
  // A filled help text is the sign that --help or --version was asked for. The command is then
  // empty, with no name, so this has to return before the checks and the branches below.
  if (!help.empty()) {
    WriteOutput(std::nullopt, standard, [&](const ByteSink& sink) { sink(help); });
    return ToolSuccess;
  }
  CheckUsage(command, parser, standard);
  // Writing over the input would lose it; edit and splice say so in their
  // own words.
  if (!OutputRequired(command.name) && IsTheInput(command.output, command.input))
    throw ToolFailure{ToolBadInput, *command.output + " is the input file: give another -o"};
  if (command.name == "info") return Info(command, standard);
  if (command.name == "dump") return Dump(command, standard);
  if (command.name == "plot") return Plot(command, standard);
  if (command.name == "export") return Export(command, standard);
  if (command.name == "check") return RunCheck(command.input, command.keys, standard);
  // Dereferencing the output is allowed here and for splice because CheckUsage has refused these
  // two commands without -o.
  if (command.name == "edit") return RunEdit(command.input, *command.output, parser.edit_, standard);
  if (command.name == "splice") return RunSplice(command.input, *command.output, parser.splice_, standard);
  if (command.name == "diff") return RunDiff(command.input, parser.diff_, standard);
  // What is left is build. A new row in the table without a branch above would end up here and be
  // run as build.
  return Build(command, standard);
}

}  // namespace

std::vector<CommandHelp> CommandHelps() {
  // Builds the real parser without parsing anything, so the help entries come from the options the
  // tool accepts and cannot drift from them.
  const Parser parser;
  std::vector<CommandHelp> helps;
  for (const CommandForm& form : CommandForms) {
    const CLI::App& sub = *parser.app_.get_subcommand(form.name);
    CommandHelp help{form.name, form.summary, OutputRequired(form.name), {}};
    for (const CLI::Option* option : sub.get_options()) {
      // CLI11 gives every subcommand its own help option, which would otherwise be repeated in
      // each list.
      if (option == sub.get_help_ptr()) continue;
      OptionHelp entry;
      // A plain argument is a positional without any dashed name; its one name comes from
      // get_name, while an option lists its short and long names with the dashes put back.
      entry.argument = option->get_positional() && option->get_snames().empty() && option->get_lnames().empty();
      if (entry.argument) entry.names.push_back(option->get_name(true));
      for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
      for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
      // The value's name without what CLI11 adds of its checks ("PX:INT in [400 - 10000]").
      if (!entry.argument && option->get_type_size() != 0) {
        entry.value = option->get_type_name();
        // Without a colon find gives npos, and erase throws for a position past the end. Taking
        // the smaller of that and the size makes it erase nothing, so "FILE" stays whole and
        // "PX:INT in [400 - 10000]" becomes "PX". Flags take no value and do not get here, so
        // their value stays empty.
        entry.value.erase(std::min(entry.value.find(':'), entry.value.size()));
      }
      entry.description = option->get_description();
      help.options.push_back(std::move(entry));
    }
    helps.push_back(std::move(help));
  }
  return helps;
}

int RunDemTool(const std::vector<std::string>& args, const ToolStreams& streams) {
  // Made outside the try because the handler still needs it for the message.
  StandardStreams standard(streams);
  try {
    return Run(args, standard);
  } catch (...) {
    // A file error here comes of an operation that no part of the command names.
    const ToolFailure failure = FailureOfCurrentException();
    // What Run throws ends here as one message and one status, whatever its type. The failure is
    // drawn from the exception being handled, so the call that makes it has to stay inside the
    // handler.
    standard.Say(failure.message);
    return failure.status;
  }
}

}  // namespace korvane
