// Running the built korvane-dem in a test's directory: its exit status,
// standard output and standard error, and the files the runs left.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/test_program.h"

namespace korvane::test {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs korvane-dem in the directory with the arguments (shell words,
// possibly a pipeline that goes on from korvane-dem's output) and the
// standard input given, which the first command of a pipeline reads; before
// is shell text that runs first in the same shell (a limit, say).
inline ToolRun RunTool(const std::filesystem::path& directory, const std::string& args, const std::string& input = "",
                       const std::string& before = "") {
  WriteBytes(directory / ".stdin", input);
  const std::string command = "cd '" + directory.string() + "' && " + before + " { '" KORVANE_DEM_BINARY "' " + args +
                              "; } <.stdin >.stdout 2>.stderr";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadBytes(directory / ".stdout");
  run.err = ReadBytes(directory / ".stderr");
  return run;
}

// The same in the test's directory.
inline ToolRun RunTool(const TestProgram& t, const std::string& args, const std::string& input = "",
                       const std::string& before = "") {
  return RunTool(t.dir.path(), args, input, before);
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
