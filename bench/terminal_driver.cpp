// Runs the editor in an 80 x 25 pseudo-terminal and measures what a user's
// terminal sees, event by event: the bytes of one typed character in a line
// edit, of the whole load of a demo of 2000 frames, of a step to the next
// frame in the frame menu (onto a frame with key codes too), of a step in
// the frame list (one that scrolls the list too), of a step in the map, of
// a step of a play at 16 times the recorded pace with the processor time
// the play takes, and of a full redraw after a resize; beside each, the
// target it is held to. The changed cells of each step come from the same
// keys played in process on the screen model, the play on a clock that
// moves only when the play sleeps. A load is faster than one picture, so
// the progress updates are measured on the real terminal code in a
// pseudo-terminal of their own, with a step slower than a picture. Also the
// time to the first menu and the peak memory.
// Usage: korvane-terminal-driver [PATH-TO-KORVANE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr std::chrono::milliseconds PlayTime(4000);
constexpr double PlayTargetShare = 0.05;  // of one processor

// What the table reports of a key.
enum class Event { None, Typed, Load, FrameStep, StepOntoKeys, ListStep, ListScroll, MapStep };

struct Key {
  std::string key;  // as the editor reads it
  Event event = Event::None;
};

// The bytes a terminal in keypad mode sends for a key.
std::string Typed(const std::string& key) {
  if (key == DownKey) return "\x1bOB";
  if (key == RightKey) return "\x1bOC";
  if (key == PageDownKey) return "\x1b[6~";
  return key;
}

// Load BIG.DEM; three frame steps; all key series cleared, frame 4 given
// the keys 70 and 73, and the step onto it from frame 3 after a frame
// number prompt answered with nothing (the pen then in the menu bar's
// colours); the list from frame 4 stepped to its last row and three rows
// further; the map stepped by frames and by tens; then the play (not in the
// list).
std::vector<Key> SessionKeys() {
  std::vector<Key> keys = {{"s"}, {"b", Event::Typed}, {"i", Event::Typed}, {"g", Event::Typed},
                           {"\r", Event::Load}, {"v"}};
  for (int i = 0; i < 3; ++i) keys.push_back({"n", Event::FrameStep});
  for (const char* key : {"\x0b", "e", "k", "7", "0", ",", "7", "3", "\r", "p", "f", "\r"}) keys.push_back({key});
  keys.push_back({"n", Event::StepOntoKeys});
  keys.push_back({"l"});
  for (int i = 0; i < 18; ++i) keys.push_back({DownKey, i == 0 ? Event::ListStep : Event::None});
  for (int i = 0; i < 3; ++i) keys.push_back({DownKey, Event::ListScroll});
  keys.push_back({Escape});
  keys.push_back({"g"});
  for (int i = 0; i < 4; ++i) keys.push_back({RightKey, Event::MapStep});
  for (int i = 0; i < 4; ++i) keys.push_back({PageDownKey, Event::MapStep});
  return keys;
}

// The keys of the play in the map: Space, + and + to 16x, then x to stop.
const std::vector<std::string> PlayKeys = {" ", "+", "+", "x"};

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

// The cells a step changes once the list has scrolled up by a row: the
// row that comes in, whole, and what else differs.
std::size_t CellsAfterScroll(const Screen& before, const Screen& after) {
  Screen scrolled = before;
  for (int row = ScrollRegionTop; row < ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) scrolled.Put(row, column, before.At(row + 1, column));
  std::size_t cells = ScreenColumns;
  for (const CellPlace& place : test::DifferentCells(scrolled, after))
    if (place.row != ScreenRows) ++cells;
  return cells;
}

// The bytes of the scroll in a step's output: setting the rows that
// scroll, scrolling them, setting the whole screen again.
std::size_t ScrollBytes(const std::string& bytes) {
  const std::size_t start = bytes.find("\x1b[4;25r"), end = bytes.find("\x1b[1;25r");
  return start == std::string::npos || end == std::string::npos ? 0 : end + 7 - start;
}

// The screens in process: at every key wait, and at every step of the play
// at 16x (each different from the one before).
struct InProcess {
  std::vector<Screen> waits;
  std::vector<Screen> playSteps;
};

InProcess PlayedInProcess(const std::vector<Key>& session) {
  BenchDirectory scratch;
  scratch.Write("KORVANE.KEY", KeyList);
  scratch.Write("BIG.DEM", BigDemo(Frames));
  test::ScriptConsole console;
  test::FixedClock clock;
  for (const Key& key : session) console.keys.push_back(key.key);
  for (const std::string& key : PlayKeys) console.keys.push_back(key);
  InProcess screens;
  console.onWait = [&](const Screen& screen) { screens.waits.push_back(screen); };
  console.onUpdate = [&](const Screen& screen) {
    const bool fastest = screen.RowText(2).find("Speed 16x") != std::string::npos;
    if (fastest && (screens.playSteps.empty() || !test::DifferentCells(screens.playSteps.back(), screen).empty()))
      screens.playSteps.push_back(screen);
  };
  const double playSeconds = std::chrono::duration<double>(PlayTime).count();
  console.keyTyped = [&] { return console.keys.front() != "x" || clock.steady >= playSeconds; };
  NullDevices devices;
  Program p(Platform{console, devices, devices, clock}, Files(scratch.path()));
  try {
    RunProgram(p);
  } catch (const test::ScriptRanDry&) {
  }
  return screens;
}

void Row(const std::string& event, std::size_t bytes, const std::string& target = "", bool met = true) {
  std::printf("| %-58s | %8zu | %-44s | %-4s |\n", event.c_str(), bytes, target.c_str(),
              target.empty() ? "" : met ? "yes" : "no");
}

// A step beside its changed cells: held to twice them and 12 bytes.
void StepRow(const std::string& event, std::size_t bytes, std::size_t cells) {
  Row(event + " (" + std::to_string(cells) + " cells changed)", bytes, "2 x changed cells + 12",
      bytes <= 2 * cells + 12);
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
  const std::vector<Key> session = SessionKeys();
  const InProcess screens = PlayedInProcess(session);
  if (screens.waits.size() < session.size() + 1 || screens.playSteps.size() < 3) {
    std::fprintf(stderr, "the keys played in process ended early\n");
    return 1;
  }
  const auto changed = [&](std::size_t key) {
    return test::DifferentCells(screens.waits[key], screens.waits[key + 1]).size();
  };

  const auto start = SteadyClock::now();
  PseudoTerminal terminal(binary, dir.path());
  terminal.ReadUntil("Load Menu", 1);
  const double startup = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  terminal.ReadUntil("");
  std::vector<std::string> sent;
  for (const Key& key : session) {
    const std::string until = key.event == Event::Load ? "status report" : key.key == "s" ? "demo to load" : "";
    sent.push_back(terminal.Answer(Typed(key.key), until));
  }
  terminal.Answer(PlayKeys[0], "Playing");
  terminal.Answer(PlayKeys[1]);
  terminal.Send(PlayKeys[2]);
  const double processorBefore = terminal.ProcessorSeconds();
  std::vector<std::string> playPictures = terminal.PicturesFor(PlayTime);
  const double processor = terminal.ProcessorSeconds() - processorBefore;
  terminal.Answer(PlayKeys[3], "Map of the Path");
  terminal.Resize(90, 25);
  terminal.ReadUntil("");
  terminal.Resize(80, 25);
  const std::size_t redraw = terminal.ReadUntil("").size();
  terminal.Answer(Escape, "Frame View/Edit Menu");
  terminal.Answer(Escape, "Main Menu");
  terminal.Answer("q", "Proceed anyway");
  terminal.Send("y");
  const long peak = terminal.Finish();

  std::printf("| %-58s | %8s | %-44s | %-4s |\n", "event", "bytes", "target", "met");
  std::printf("|%s|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(10, '-').c_str(),
              std::string(46, '-').c_str(), std::string(6, '-').c_str());
  for (std::size_t i = 0; i < session.size(); ++i)
    if (session[i].event == Event::Typed) Row("one typed character in a line edit", sent[i].size(), "8", sent[i].size() <= 8);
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
  Row("the other progress updates (" + std::to_string(excess.size()) + "), the worst", excess.back(),
      "bytes beyond the changed digits: 10", excess.back() <= 10);
  for (std::size_t i = 0; i < session.size(); ++i) {
    const std::size_t bytes = sent[i].size();
    switch (session[i].event) {
      case Event::Load: Row("the whole load of 2000 frames, main menu included", bytes); break;
      case Event::FrameStep: StepRow("N in the frame menu", bytes, changed(i)); break;
      case Event::StepOntoKeys: StepRow("N onto a frame with key codes", bytes, changed(i)); break;
      case Event::ListStep: StepRow("Down in the frame list", bytes, changed(i)); break;
      case Event::ListScroll: {
        const std::size_t cells = CellsAfterScroll(screens.waits[i], screens.waits[i + 1]);
        const std::size_t scroll = ScrollBytes(sent[i]);
        Row("Down in the list, scrolling it (" + std::to_string(cells) + " cells after the scroll)", bytes,
            "2 x cells after + 12 + the scroll (" + std::to_string(scroll) + ")",
            scroll > 0 && bytes <= 2 * cells + 12 + scroll);
        break;
      }
      case Event::MapStep:
        StepRow(session[i].key == RightKey ? "Right in the map" : "PgDn in the map", bytes, changed(i));
        break;
      case Event::None:
      case Event::Typed: break;
    }
  }
  // The first picture of the play at 16x shows the new speed; the steps follow.
  std::vector<std::size_t> stepBytes, stepCells;
  for (std::size_t i = 1; i < playPictures.size(); ++i) stepBytes.push_back(playPictures[i].size());
  for (std::size_t i = 1; i < screens.playSteps.size(); ++i)
    stepCells.push_back(test::DifferentCells(screens.playSteps[i - 1], screens.playSteps[i]).size());
  std::sort(stepBytes.begin(), stepBytes.end());
  std::sort(stepCells.begin(), stepCells.end());
  const auto median = [](const std::vector<std::size_t>& values) { return values.empty() ? 0 : values[values.size() / 2]; };
  Row("a play step at 16x in the map, the median of " + std::to_string(stepBytes.size()) + " (" +
          std::to_string(median(stepCells)) + " cells changed)",
      median(stepBytes), "2 x changed cells + 12", median(stepBytes) <= 2 * median(stepCells) + 12);
  Row("... the worst (" + std::to_string(stepCells.empty() ? 0 : stepCells.back()) + " cells changed)",
      stepBytes.empty() ? 0 : stepBytes.back(), "2 x changed cells + 12",
      !stepBytes.empty() && stepBytes.back() <= 2 * stepCells.back() + 12);
  Row("full redraw of 80 x 25 after a resize", redraw);
  const double share = processor / std::chrono::duration<double>(PlayTime).count();
  std::printf("\nstart-up to the first menu             %8.1f ms\n", startup);
  std::printf("peak memory of the run                 %8.1f MiB\n", peak / 1024.0);
  std::printf("processor time of 4 s of play at 16x   %8.1f %% of one processor (target %.0f %%: %s)\n", share * 100,
              PlayTargetShare * 100, share <= PlayTargetShare ? "met" : "not met");
  return 0;
}
