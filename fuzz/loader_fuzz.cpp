// Arbitrary bytes as a demo file for LoadDemo and as KORVANE.KEY for
// LoadMacroList. Ending with an error code or a numbered message is a
// normal outcome; a crash, undefined behaviour, a hang or a wait for a key
// (neither ever waits) is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo/loader.h"
#include "shell/errors.h"
#include "shell/program.h"
#include "translate/macro_list.h"

namespace {

using namespace korvane;

class SilentConsole : public Console {
 public:
  std::string WaitKey(const Screen&) override { std::abort(); }
  void Update(const Screen&) override {}
};

class SilentSpeaker : public Speaker {
 public:
  void Tone(double, double) override {}
  void Alert() override {}
};

class NoPrinter : public Printer {
 public:
  void PrintLine(const std::string&) override { throw ErrorCode(24); }
};

class StillClock : public Clock {
 public:
  double SecondsSinceMidnight() override { return 36000; }
  double FreeMemory() override { return 100000; }
};

const std::filesystem::path& Directory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return directory;
}

void Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(Directory() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <typename Step>
void Run(Step step) {
  SilentConsole console;
  SilentSpeaker speaker;
  NoPrinter printer;
  StillClock clock;
  Program p(Platform{console, speaker, printer, clock}, Files(Directory()));
  p.shell.ModuleName = "Main module";
  try {
    step(p);
  } catch (const ErrorCode&) {
  } catch (const ProgramEnded&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Write("FUZZ.DEM", data, size);
  Write("KORVANE.KEY", data, size);
  Run([](Program& p) { LoadDemo(p, "FUZZ.DEM"); });
  Run([](Program& p) { LoadMacroList(p); });
  return 0;
}
