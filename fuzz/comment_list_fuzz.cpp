// Arbitrary bytes as the comment list RACE.BRD of a small loaded demo, read
// through the main menu's import. A failure with its error code is a normal
// outcome; any other code, a crash or a screen left in a broken state is not.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frames/comment_import.h"
#include "shell/errors.h"
#include "shell/program.h"

namespace {

using namespace korvane;

// Every key is the space bar, which is all the not-found warning waits for.
struct SpaceBarConsole : Console {
  std::string WaitKey(const Screen&) override { return " "; }
  void Update(const Screen&) override {}
};
struct SilentSpeaker : Speaker {
  void Tone(double, double) override {}
  void Alert() override {}
};
struct NullPrinter : Printer {
  void PrintLine(const std::string&) override {}
};
struct StillClock : Clock {
  double SecondsSinceMidnight() override { return 0; }
  double FreeMemory() override { return 100000; }
};

// One working directory for the whole run, removed at exit.
struct WorkDirectory {
  std::filesystem::path path;
  WorkDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~WorkDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static WorkDirectory dir;
  static SpaceBarConsole console;
  static SilentSpeaker speaker;
  static NullPrinter printer;
  static StillClock clock;
  {
    std::ofstream list(dir.path / "RACE.BRD", std::ios::binary | std::ios::trunc);
    list.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Program p(Platform{console, speaker, printer, clock}, Files(dir.path));
  p.shell.ProgramTitle = "KORVANE v 1.0";
  p.store.FrameCount = 3;
  p.store.DemoName = "RACE.DEM";
  p.store.DemoLength = 120;
  for (int i = 1; i <= 3; ++i) p.store.Record(i).Seconds = 1;
  p.store.FrameComment(2) = "climb";
  try {
    ImportCommentList(p, false);
  } catch (const ErrorCode& error) {
    // A frame number outside 16 bits, above 2000, or a list without its end.
    if (error.code() != 6 && error.code() != 9 && error.code() != 62) std::abort();
    return 0;
  }
  if (p.screen.ScrollRegionSet() || p.screen.Background() != 7) std::abort();
  if (p.store.UntranslatedChanges != (size > 0)) std::abort();
  return 0;
}
