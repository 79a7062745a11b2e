// Runs the editor in an 80 x 25 pseudo-terminal and measures what a user's
// terminal sees, event by event: the bytes of one typed character in a line
// edit, of the whole load of a demo of 2000 frames, of one step to the next
// frame in the frame menu and of a full redraw after a resize; beside each,
// the target it is held to. The changed cells of a frame step come from the
// same keys played in process on the screen model. A load is faster than
// one picture, so the progress updates are measured on the real terminal
// code in a pseudo-terminal of their own, with a step slower than a picture.
// Also the time to the first menu and the peak memory.
// Usage: korvane-terminal-driver [PATH-TO-KORVANE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "bench_support.h"
#include "editor/shell/main_program.h"
#include "support/progress_steps.h"
#include "support/pseudo_terminal.h"
#include "support/screen_compare.h"
#include "support/test_program.h"

namespace korvane::bench {
namespace {

using test::PseudoTerminal;
using test::StepProgressBox;

using SteadyClock = std::chrono::steady_clock;

constexpr int ProgressSteps = 120;  // through 9 to 10 and 99 to 100
const char* const KeyList = "gear down,71,72,-1\r\nend,-1\r\n";

// The characters a stretch of terminal output writes: everything but the
// control sequences and the cursor moves.
int Characters(const std::string& bytes) {
  int count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
    } else if (byte >= 0x20 && (byte & 0xc0) != 0x80) {
      ++count;  // one character, the first byte of its UTF-8 sequence
    }
  }
  return count;
}


void Row(const char* event, std::size_t bytes, const std::string& target = "", bool met = true) {
  std::printf("| %-50s | %8zu | %-36s | %-4s |\n", event, bytes, target.c_str(), target.empty() ? "" : met ? "yes" : "no");
}

}  // namespace
}  // namespace korvane::bench

int main(int argc, char** argv) {
  using namespace korvane;
  using namespace korvane::bench;
  const std::string binary = std::filesystem::absolute(argc > 1 ? argv[1] : "build/korvane").string();
  BenchDirectory dir;
  dir.Write("KORVANE.KEY", KeyList);
  dir.Write("BIG.DEM", BigDemo(Frames));
  const std::deque<std::string> keys = {"s", "b", "i", "g", "\r", "v", "n", "n", "n"};
  constexpr int FrameSteps = 3;

  // In process: the cells that each step to the next frame changes.
  std::vector<std::size_t> changed;
  {
    BenchDirectory scratch;
    scratch.Write("KORVANE.KEY", KeyList);
    scratch.Write("BIG.DEM", BigDemo(Frames));
    // The same keys played in process: the screen model at every key wait.
    test::ScriptConsole console;
    console.keys = keys;
    std::vector<Screen> screens;
    console.onWait = [&](const Screen& screen) { screens.push_back(screen); };
    NullDevices devices;
    SystemClock clock;
    Program p(Platform{console, devices, devices, clock}, Files(scratch.path()));
    try {
      RunProgram(p);
    } catch (const test::ScriptRanDry&) {
    }
    const std::size_t first = screens.size() - FrameSteps - 1;
    for (int step = 0; step < FrameSteps; ++step)
      changed.push_back(test::DifferentCells(screens[first + step], screens[first + step + 1]).size());
  }

  const auto start = SteadyClock::now();
  PseudoTerminal terminal(binary, dir.path());
  terminal.ReadUntil("Load Menu", 1);
  const double startup = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  terminal.ReadUntil("");
  terminal.Answer(keys[0], "demo to load");
  std::vector<std::size_t> typed;
  for (int i = 1; i <= 3; ++i) typed.push_back(terminal.Answer(keys[i]).size());
  const std::string load = terminal.Answer(keys[4], "status report");
  terminal.Answer(keys[5], "Frame View/Edit Menu");
  std::vector<std::size_t> steps;
  for (int step = 0; step < FrameSteps; ++step) steps.push_back(terminal.Answer(keys[6 + step]).size());
  terminal.Resize(90, 25);
  terminal.ReadUntil("");
  terminal.Resize(80, 25);
  const std::size_t redraw = terminal.ReadUntil("").size();
  terminal.Answer("\x1b", "Main Menu");
  terminal.Answer("q", "Proceed anyway");
  terminal.Send("y");
  const long peak = terminal.Finish();

  std::printf("| %-50s | %8s | %-36s | %-4s |\n", "event", "bytes", "target", "met");
  std::printf("|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(10, '-').c_str(),
              std::string(38, '-').c_str(), std::string(6, '-').c_str());
  for (std::size_t bytes : typed) Row("one typed character in a line edit", bytes, "8", bytes <= 8);
  const auto stepping = [&] { StepProgressBox(dir.path(), ProgressSteps, std::chrono::milliseconds(25)); };
  PseudoTerminal counting(stepping, dir.path());
  std::vector<std::string> updates = counting.Pictures();
  // The first picture is the whole screen with the new box; the last gives the terminal back.
  if (updates.size() < 3) {
    std::fprintf(stderr, "only %zu pictures of the progress box\n", updates.size());
    return 1;
  }
  updates = std::vector<std::string>(updates.begin() + 1, updates.end() - 1);
  // The first update follows the picture that drew the box, the others a
  // step: each sends a move, the digits and the way back.
  std::vector<std::size_t> excess;
  for (std::size_t i = 1; i < updates.size(); ++i)
    excess.push_back(updates[i].size() - static_cast<std::size_t>(Characters(updates[i])));
  std::sort(excess.begin(), excess.end());
  const std::size_t first = updates[0].size() - static_cast<std::size_t>(Characters(updates[0]));
  Row("the first progress update after the box", updates[0].size(),
      "changed digits (" + std::to_string(Characters(updates[0])) + ") + 10", first <= 10);
  Row(("the other progress updates (" + std::to_string(excess.size()) + "), the worst").c_str(),
      excess.back(), "bytes beyond the changed digits: 10", excess.back() <= 10);
  Row("the whole load of 2000 frames, main menu included", load.size());
  for (int step = 0; step < FrameSteps; ++step)
    Row("N in the frame menu", steps[step], "2 x changed cells (" + std::to_string(changed[step]) + ") + 12",
        steps[step] <= 2 * changed[step] + 12);
  Row("full redraw of 80 x 25 after a resize", redraw);
  std::printf("\nstart-up to the first menu  %8.1f ms\n", startup);
  std::printf("peak memory of the run      %8.1f MiB\n", peak / 1024.0);
  return 0;
}
