// Writing the page: the source's lines as they are, the synopsis and the
// options of each command in troff.
#include "demtool/tool_manual.h"

#include <algorithm>
#include <set>

#include "base/text_helpers.h"

namespace korvane {
namespace {

// Text in troff: backslashes escaped, a hyphen that begins a word (an
// option, a negative number) a minus sign so that it reads as typed, and a
// line that would begin with a control character guarded.
std::string Troff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool wordStart = i == 0 || std::string_view(" ([\"',-=").find(text[i - 1]) != std::string_view::npos;
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && wordStart)
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A name as typed: every hyphen a minus sign.
std::string Name(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

std::string Bold(std::string_view name) { return "\\fB" + Name(name) + "\\fR"; }
std::string Italic(std::string_view name) { return "\\fI" + Name(name) + "\\fR"; }

// "-o, --output TEXT", "--mark", "FILE".
std::string OptionTerm(const OptionHelp& option) {
  if (option.argument) return Italic(option.names.front());
  std::string term;
  for (const std::string& name : option.names) term += (term.empty() ? "" : ", ") + Bold(name);
  return option.value.empty() ? term : term + " " + Italic(option.value);
}

const OptionHelp* OutputOption(const CommandHelp& command) {
  for (const OptionHelp& option : command.options)
    if (std::find(option.names.begin(), option.names.end(), "-o") != option.names.end()) return &option;
  return nullptr;
}

// A command with few options lists them all; one with many names them in
// its own section.
constexpr std::size_t MostListed = 4;

// One synopsis line: the command, its arguments, -o and its options.
std::string SynopsisOf(const CommandHelp& command) {
  std::string line = Bold("korvane-dem " + command.name);
  const OptionHelp* output = OutputOption(command);
  std::size_t others = 0;
  for (const OptionHelp& option : command.options) others += !option.argument && &option != output;
  for (const OptionHelp& option : command.options)
    if (option.argument) line += " " + Italic(option.names.front());
  if (output) {
    const std::string term = Bold("-o") + " " + Italic(output->value);
    line += command.outputRequired ? " " + term : " [" + term + "]";
  }
  if (others > MostListed) return line + " [" + Italic("OPTION") + " ...]";
  for (const OptionHelp& option : command.options)
    if (!option.argument && &option != output)
      line += " [" + Bold(option.names.back()) + (option.value.empty() ? "" : " " + Italic(option.value)) + "]";
  return line;
}

// The arguments, then the options in the order of the help.
std::string OptionsOf(const CommandHelp& command) {
  std::string out;
  for (const bool arguments : {true, false})
    for (const OptionHelp& option : command.options)
      if (option.argument == arguments) out += ".TP\n" + OptionTerm(option) + "\n" + Troff(option.description) + "\n";
  return out;
}

std::string Heading(const CommandHelp& command) {
  return ".SS " + command.name + "\n" + SynopsisOf(command) + "\n.PP\n";
}

class PageWriter {
 public:
  explicit PageWriter(const std::vector<CommandHelp>& commands) : commands_(commands) {}

  std::string Write(std::string_view source) {
    bool synopsis = false, end = false;
    for (const std::string& line : LinesOf(source)) {
      if (line == SynopsisLine) {
        synopsis = true;
        for (const CommandHelp& command : commands_) page_ += SynopsisOf(command) + "\n.br\n";
      } else if (line.starts_with(CommandLine)) {
        Block(line.substr(CommandLine.size()));
      } else if (line == CommandsEndLine) {
        end = true;
        Close();
        for (const CommandHelp& command : commands_)
          if (!described_.count(command.name))
            page_ += Heading(command) + Troff(command.summary) + "\n" + OptionsOf(command);
      } else {
        page_ += line + "\n";
      }
    }
    if (!synopsis || !end)
      throw ManualError{"the source lacks the line " + std::string(synopsis ? CommandsEndLine : SynopsisLine)};
    return std::move(page_);
  }

 private:
  void Block(const std::string& name) {
    const auto command =
        std::find_if(commands_.begin(), commands_.end(), [&](const CommandHelp& help) { return help.name == name; });
    if (command == commands_.end()) throw ManualError{"the source describes \"" + name + "\", which is no command"};
    if (!described_.insert(name).second) throw ManualError{"the source describes \"" + name + "\" twice"};
    Close();
    page_ += Heading(*command);
    open_ = &*command;
  }

  // The options of the command whose block ends here.
  void Close() {
    if (open_) page_ += OptionsOf(*open_);
    open_ = nullptr;
  }

  const std::vector<CommandHelp>& commands_;
  std::set<std::string> described_;
  const CommandHelp* open_ = nullptr;
  std::string page_;
};

}  // namespace

std::string ManualPage(std::string_view source, const std::vector<CommandHelp>& commands) {
  return PageWriter(commands).Write(source);
}

std::vector<std::string> DescribedCommands(std::string_view source) {
  std::vector<std::string> names;
  for (const std::string& line : LinesOf(source))
    if (line.starts_with(CommandLine)) names.push_back(line.substr(CommandLine.size()));
  return names;
}

}  // namespace korvane
