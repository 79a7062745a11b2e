// Running korvane-dem, the built program in a test's directory or its
// logic in the test's own process: its exit status, standard output and
// standard error, and the files the runs left.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demtool/command_line.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"
#include "support/test_program.h"

namespace korvane::test {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line in the directory with the standard input
// given, in which "$KORVANE_DEM" is the built korvane-dem, so that a
// pipeline may feed it or go on from its output.
inline ToolRun RunInShell(const std::filesystem::path& directory, const std::string& command,
                          const std::string& input = "") {
  WriteBytes(directory / ".stdin", input);
  const std::string line = "cd '" + directory.string() + "' && KORVANE_DEM='" KORVANE_DEM_BINARY "' && { " +
                           command + "; } <.stdin >.stdout 2>.stderr";
  const int status = std::system(line.c_str());
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadBytes(directory / ".stdout");
  run.err = ReadBytes(directory / ".stderr");
  return run;
}

// Runs korvane-dem in the directory with the arguments (shell words,
// possibly a pipeline that goes on from korvane-dem's output) and the
// standard input given, which the first command of a pipeline reads; before
// is shell text that runs first in the same shell (a limit, say).
inline ToolRun RunTool(const std::filesystem::path& directory, const std::string& args, const std::string& input = "",
                       const std::string& before = "") {
  return RunInShell(directory, before + " \"$KORVANE_DEM\" " + args, input);
}

// The same in the test's directory.
inline ToolRun RunTool(const TestProgram& t, const std::string& args, const std::string& input = "",
                       const std::string& before = "") {
  return RunTool(t.dir.path(), args, input, before);
}

// korvane-dem's logic called in this process, its standard input the bytes
// given (a regular file) and its standard output and error files; out, when
// given, is the descriptor of another standard output (a terminal, say).
inline ToolRun RunInProcess(const std::vector<std::string>& args, const std::string& input = "", int out = -1) {
  const TemporaryDirectory streams;
  WriteBytes(streams.path() / "in", input);
  const auto openFor = [&](const char* name) {
    return open((streams.path() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  };
  const int in = open((streams.path() / "in").c_str(), O_RDONLY | O_CLOEXEC);
  const int ownOut = out < 0 ? openFor("out") : -1;
  const int err = openFor("err");
  ToolRun run;
  run.status = RunDemTool(args, {in, out < 0 ? ownOut : out, err});
  for (const int descriptor : {in, ownOut, err})
    if (descriptor >= 0) close(descriptor);
  if (out < 0) run.out = ReadBytes(streams.path() / "out");
  run.err = ReadBytes(streams.path() / "err");
  return run;
}

// The same in the test's directory.
inline ToolRun RunInShell(const TestProgram& t, const std::string& command, const std::string& input = "") {
  return RunInShell(t.dir.path(), command, input);
}

// The names in the directory that the runs did not make themselves.
inline std::vector<std::string> Outputs(const TestProgram& t) {
  std::vector<std::string> names;
  for (const std::string& name : t.DirectoryNames())
    if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// True in a build with the address sanitizer, which needs more address
// space than a memory limit for korvane-dem leaves.
constexpr bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace korvane::test
