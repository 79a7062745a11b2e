// Parsing the command line, reading the input file, and writing the output
// through the atomic replace or to standard output.
#include "demtool/command_line.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "base/errors.h"
#include "demtool/demo_info.h"
#include "demtool/load_summary.h"
#include "demtool/text_form.h"
#include "format/demo_scan.h"
#include "platform/files.h"

namespace korvane {

const char* const DemToolHelp = R"(Usage: korvane-dem COMMAND [ARGUMENT] [-o OUTPUT]
The demo files (.dem) of the KORVANE editor as text, and back.

Commands:
  info FILE             what the editor's loader makes of FILE: frames, comments,
                        key codes, modes, save marks, ranges of the values, the
                        loader's messages and where and why it refuses the file
  dump FILE [-o TEXT]   the text form of FILE, to TEXT or to standard output
  build TEXT [-o FILE]  the bytes of a text form, to FILE; without -o to
                        standard output, but only when that is not a terminal
  --help, -h            this help
  --version             the version of the program and of the text form

FILE and TEXT are paths; "-" is standard input. An output named with -o is
written beside its target and renamed over it when complete, so a failed run
leaves an existing file as it was. build of the dump of a file gives the file
back byte for byte, whatever it holds.

Text form, version 1 (docs/dem-text-format.md). One record per line; blank
lines and everything from a "#" outside quotes are ignored.
  korvane-dem text 1            the header, the first line that is not a comment
  frame MARKER SECOND X Y Z PITCH BANK HEADING [: ITEM ...]
                                a frame record: the marker and second byte
                                (0-255), three signed 32-bit values, the three
                                angle words (0-65535); after ":" the variable
                                part, items in file order:
      N                         a key code, 0-255
      "TEXT"                    a comment: the bytes 132, TEXT, 0
      unclosed "TEXT"           a comment without its 0: 132, TEXT
                                (in TEXT: \" \\ and \xNN; other bytes printable ASCII)
  mode HH HH ...                bytes of a mode record, in hexadecimal
  skip HH ...                   bytes the loader passes over
  short HH ...                  a last frame that the file cuts inside its state block
  rest HH ...                   bytes from where the load stops or is refused
build writes the bytes of every line in order; the keyword of a hexadecimal
line says what the loader makes of the bytes and is not checked.

Exit status: 0 success; 1 bad input (a file that cannot be read, a text with
an error, an output that cannot be written, and for info a demo that the
editor refuses); 2 bad usage.
)";

namespace {

constexpr const char* Prefix = "korvane-dem: ";
constexpr const char* StandardInput = "-";

// A failure that ends the command with its exit status and message.
struct ToolFailure {
  int status;
  std::string message;
};

[[noreturn]] void Usage(const std::string& message) {
  throw ToolFailure{ToolBadUsage, message + " (try korvane-dem --help)"};
}

struct Command {
  std::string name;
  std::string input;
  std::optional<std::string> output;
};

Command ParseCommand(const std::vector<std::string>& args) {
  if (args.empty()) Usage("missing command: info, dump or build");
  Command command{args[0], "", std::nullopt};
  if (command.name != "info" && command.name != "dump" && command.name != "build")
    Usage("unknown command \"" + command.name + "\"");
  std::vector<std::string> operands;
  bool options = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "-o" && command.name != "info") {
      if (command.output) Usage("-o given twice");
      if (i + 1 == args.size()) Usage("-o needs a file name");
      command.output = args[++i];
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      Usage("unknown option \"" + arg + "\" for " + command.name);
    } else {
      operands.push_back(arg);
    }
  }
  const char* what = command.name == "build" ? "TEXT" : "FILE";
  if (operands.empty()) Usage(command.name + " needs a " + what);
  if (operands.size() > 1) Usage("unexpected argument \"" + operands[1] + "\"");
  command.input = operands[0];
  return command;
}

std::string ShownName(const std::string& name) { return name == StandardInput ? "standard input" : name; }

std::string ReadInput(const std::string& name, std::istream& in) {
  if (name == StandardInput) return std::string(std::istreambuf_iterator<char>(in), {});
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec))
    throw ToolFailure{ToolBadInput, "cannot read " + name + ": it is a directory"};
  std::ifstream file(name, std::ios::binary);
  if (!file) throw ToolFailure{ToolBadInput, "cannot read " + name + ": " + std::strerror(errno)};
  std::string bytes(std::istreambuf_iterator<char>(file), {});
  if (file.bad()) throw ToolFailure{ToolBadInput, "cannot read " + name + ": " + std::strerror(errno)};
  return bytes;
}

// The words for the error codes of a failed write.
std::string WriteFault(int code) {
  switch (code) {
    case 53:
      return "no such directory";
    case 57:
      return "device I/O error";
    case 61:
      return "disk full";
    case 64:
      return "bad file name";
    case 67:
      return "too many files";
    case 68:
      return "device unavailable";
    case 70:
      return "permission denied";
    case 76:
      return "path not found";
    default:
      return "path/file access error";
  }
}

void WriteOutput(const std::optional<std::string>& output, const std::string& bytes, std::ostream& out) {
  if (!output) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw ToolFailure{ToolBadInput, "cannot write standard output"};
    return;
  }
  try {
    AtomicFile file{std::filesystem::path(*output)};
    file.Write(bytes);
    file.Commit();
  } catch (const ErrorCode& error) {
    throw ToolFailure{ToolBadInput, "cannot write " + *output + ": " + WriteFault(error.code()) +
                                        " (error code " + std::to_string(error.code()) + ")"};
  }
}

int Info(const Command& command, ToolStreams& streams) {
  std::string bytes = ReadInput(command.input, streams.in);
  const auto length = static_cast<std::int64_t>(bytes.size());
  const LoadSummary summary = SummariseLoad(ScanDemo(DemoFile{Bytes(std::move(bytes)), length}));
  WriteOutput(std::nullopt, InfoReport(ShownName(command.input), length, summary), streams.out);
  return summary.Refused ? ToolBadInput : ToolSuccess;
}

int Build(const Command& command, ToolStreams& streams) {
  // Bytes on a terminal are of no use and can upset it.
  if (!command.output && streams.outIsTerminal)
    Usage("build writes bytes: give -o FILE or redirect standard output");
  const std::string text = ReadInput(command.input, streams.in);
  std::string bytes;
  try {
    bytes = BuildDemo(text);
  } catch (const TextError& error) {
    throw ToolFailure{ToolBadInput, ShownName(command.input) + ":" + std::to_string(error.Line) + ":" +
                                        std::to_string(error.Column) + ": " + error.Message};
  }
  WriteOutput(command.output, bytes, streams.out);
  return ToolSuccess;
}

int Run(const std::vector<std::string>& args, ToolStreams& streams) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      streams.out << DemToolHelp;
      return ToolSuccess;
    }
    if (arg == "--version") {
      streams.out << "korvane-dem 1.0 (text form version " << TextVersion << ")\n";
      return ToolSuccess;
    }
  }
  const Command command = ParseCommand(args);
  if (command.name == "info") return Info(command, streams);
  if (command.name == "dump") {
    WriteOutput(command.output, DumpDemo(ReadInput(command.input, streams.in)), streams.out);
    return ToolSuccess;
  }
  return Build(command, streams);
}

}  // namespace

int RunDemTool(const std::vector<std::string>& args, ToolStreams streams) {
  try {
    return Run(args, streams);
  } catch (const ToolFailure& failure) {
    streams.err << Prefix << failure.message << "\n";
    return failure.status;
  }
}

}  // namespace korvane
