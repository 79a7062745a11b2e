// The test platform.
#include "support/test_program.h"

#include <algorithm>

#include "base/errors.h"
#include "support/file_bytes.h"

namespace korvane::test {
namespace fs = std::filesystem;

// A line that fails is not kept, and failWith stays set, so later lines fail too until the test
// resets it.
void MemoryPrinter::PrintLine(const std::string& line) {
  if (failWith) throw ErrorCode(*failWith);
  lines.push_back(line);
}

// p is declared last in the struct, so the devices and the directory exist before it is built and
// outlive it.
TestProgram::TestProgram() : p(Platform{console, speaker, printer, clock}, Files(dir.path())) {
  p.shell.ProgramTitle = "KORVANE v 1.0";
  p.shell.ModuleName = "Main module";
}

// WaitKey hands out one queue entry per call, hence a separate string for each character.
void TestProgram::Type(const std::string& text) {
  for (char c : text) console.keys.emplace_back(1, c);
}

void TestProgram::TypeLine(const std::string& text) {
  Type(text);
  Key(Enter);
}

void TestProgram::WriteFile(const std::string& name, const std::string& bytes) const {
  WriteBytes(dir.path() / name, bytes);
}

std::string TestProgram::ReadFile(const std::string& name) const { return ReadBytes(dir.path() / name); }

bool TestProgram::FileExists(const std::string& name) const { return fs::exists(dir.path() / name); }

// Removing a name that does not exist is no error.
void TestProgram::RemoveFile(const std::string& name) const { fs::remove(dir.path() / name); }

std::vector<std::string> TestProgram::DirectoryNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace korvane::test
