// The key script interpreter, the sample directory and the check of a
// run's end.
#include "e2e_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Replays key scripts against a terminal session and checks how the editor leaves the terminal.
// Replay reads a script line by line, splits each line into a verb and an argument, and hands both
// to RunStep, which drives the session or waits on its screen. A step that fails throws, and
// Replay turns the exception into an assertion failure. The ShellLine that Options puts into a
// session is the one ExpectEnded later looks for.
const fs::path SourceDir = KORVANE_SOURCE_DIR;

// A script line that cannot be carried out as written.
struct BadStep : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Also drops a carriage return, so a script with CRLF line ends reads the same.
std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string TrimStart(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? "" : text.substr(start);
}

// The text argument of a step: as written, or between double quotes.
std::string TextArgument(const std::string& text) {
  // The size test keeps a lone quote as text. Quotes inside the text stay, as there is no
  // escaping.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// For the argument 3 "ab", stoi stops at index 1, and the rest, trimmed and unquoted, gives ab.
void ExpectRow(TerminalSession& session, const std::string& argument) {
  std::size_t end = 0;
  int row = 0;
  try {
    row = std::stoi(argument, &end);
  } catch (const std::logic_error&) {
    throw BadStep("expect-row needs a row number");
  }
  const std::string text = TextArgument(TrimStart(argument.substr(end)));
  // The row count is tested first, so a screen with too few rows keeps the wait going. Only the
  // screen's row is trimmed, so a quoted text that ends in blanks never matches.
  session.WaitFor(
      [&](const TerminalPicture& screen) { return row <= screen.Rows() && TrimEnd(screen.Row(row)) == text; },
      "row " + std::to_string(row) + " to read \"" + text + "\"");
}

void RunStep(TerminalSession& session, const std::string& verb, const std::string& argument,
             const ScriptCalls& calls) {
  if (verb == "press") {
    const std::vector<std::string> keys = Words(argument);
    if (keys.empty()) throw BadStep("press needs a key name");
    session.Press(keys);
  } else if (verb == "type") {
    session.Type(TextArgument(argument));
  } else if (verb == "enter") {
    session.TypeLine(TextArgument(argument));
  } else if (verb == "bytes") {
    std::string bytes;
    // Each word is read in base 16: 1b becomes 27, the escape byte. A word that is no hex number
    // makes stoi throw, which ends the replay at this line.
    for (const std::string& hex : Words(argument)) bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
    if (bytes.empty()) throw BadStep("bytes needs at least one byte in hex");
    session.SendBytes(bytes);
  } else if (verb == "paste") {
    session.Paste(TextArgument(argument));
  } else if (verb == "expect") {
    session.WaitForText(TextArgument(argument));
  } else if (verb == "expect-gone") {
    const std::string text = TextArgument(argument);
    session.WaitFor([&](const TerminalPicture& screen) { return !screen.Contains(text); },
                    "\"" + text + "\" to go");
  } else if (verb == "expect-row") {
    ExpectRow(session, argument);
  } else if (verb == "call") {
    // The whole argument is the key, blanks included, so a step's name may have several words.
    const auto call = calls.find(argument);
    if (call == calls.end()) throw BadStep("the test has no step \"" + argument + "\"");
    call->second();
  } else {
    throw BadStep("no such step");
  }
}

}  // namespace

const std::string ShellLine = "shell output before the editor";
const std::string SuccessfulExitLine = "KORVANE v 1.0: successful exit";

testing::AssertionResult Replay(TerminalSession& session, const std::string& name, const ScriptCalls& calls) {
  std::ifstream script(SourceDir / "tests" / "sessions" / name);
  if (!script) return testing::AssertionFailure() << "no script " << name;
  int number = 0;
  for (std::string line; std::getline(script, line);) {
    // Counted before blank lines and comments are skipped, so a failure gives the line's number in
    // the file.
    ++number;
    line = TrimStart(TrimEnd(line));
    if (line.empty() || line.front() == '#') continue;
    // Only a space ends the verb; a tab after it would become part of the verb.
    const std::size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    // A verb alone gets an empty argument; substr would throw at npos.
    const std::string argument = blank == std::string::npos ? "" : TrimStart(line.substr(blank));
    try {
      RunStep(session, verb, argument, calls);
    } catch (const std::exception& failure) {
      return testing::AssertionFailure() << name << ":" << number << ": " << line << "\n" << failure.what();
    }
  }
  return testing::AssertionSuccess();
}

void SampleDirectory::SetUp() {
  // Skipping in SetUp also keeps the test body from running.
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  for (const auto& entry : fs::directory_iterator(SourceDir / "examples"))
    fs::copy_file(entry.path(), dir.path() / entry.path().filename());
}

SessionOptions SampleDirectory::Options() const {
  SessionOptions options;
  options.directory = dir.path();
  options.before = ShellLine;
  return options;
}

void ExpectEnded(TerminalSession& session, int status, const std::string& finalLine) {
  // Waiting for the exit comes first, so the capture shows the screen the run left behind.
  EXPECT_EQ(session.WaitForExit(), status);
  const TerminalPicture screen = session.Capture();
  EXPECT_EQ(screen.Row(1).substr(0, ShellLine.size()), ShellLine) << screen.Dump();
  EXPECT_EQ(TrimEnd(screen.Row(2)), finalLine) << screen.Dump();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_FALSE(session.KeypadMode());
}

void QuitWithoutSaving(TerminalSession& session) {
  // Needs a screen where q brings up the quit warning; y is sent only once that warning shows.
  session.Press({"q"});
  session.WaitForText("You are about to quit without saving!");
  session.Press({"y"});
  ExpectEnded(session, 0, SuccessfulExitLine);
}

}  // namespace korvane::test
