// Loading, translating, marking and saving a demo of 2000 frames in
// process, with the screen model and the real memory query but no
// terminal, each against the floor of the same bytes read or written by
// the plainest means; and the panel commands, whose time per command stays
// flat as their number grows.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "floors.h"
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/translate/command_passes.h"
#include "format/demo_scan.h"
#include "format/store_change.h"

#include <malloc.h>

#include <optional>

namespace korvane::bench {
namespace {

// The large blocks (the demo's bytes, the frame store) stay with the process
// from one iteration to the next: where malloc gave them back to the system
// now and then, a floor or a load would pay for all their pages again, and
// the floor of the largest demo would be page faults more than a read.
[[maybe_unused]] const bool SteadyHeap = [] {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return true;
}();

struct LoadedDemo : BenchProgram {
  LoadedDemo() {
    dir.Write("BIG.DEM", BigDemo(Frames));
    LoadDemo(p, "BIG.DEM");
  }
  std::filesystem::path Path(const char* name) const { return dir.path() / name; }
  // Before a timed change: the history forgets the changes of the earlier
  // iterations, which a session of thousands of passes would keep, each in
  // memory of its own, so that each change is timed as a session makes one.
  void ForgetChanges() { p.history = History(); }
};

void Nothing() {}

// A load is held to 15 times its floor in a release build (optimised at
// link time) and to 20 times in any other.
constexpr double LoadTarget = KORVANE_RELEASE_BUILD ? 15 : 20;

// Loading the demo into a new store, as the editor loads one into the store
// it made at start: the store is made, and the last one given back, before
// the timing. Floor: one read() of the file.
void LoadAgainstRead(benchmark::State& state, const std::string& name, const std::string& bytes) {
  LoadedDemo b;
  b.dir.Write(name, bytes);
  AgainstFloor(
      state, LoadTarget, [&] { b.p.store = FrameStore(); },
      [&] {
        LoadDemo(b.p, name);
        benchmark::DoNotOptimize(b.p.store.FrameCount());
      },
      [&] { benchmark::DoNotOptimize(PlainRead(b.Path(name.c_str()))); });
}

void Load2000Frames(benchmark::State& state) { LoadAgainstRead(state, "BIG.DEM", BigDemo(Frames)); }
BENCHMARK(Load2000Frames)->Unit(benchmark::kMillisecond);

// The largest demo the format allows: 2000 frames of 100 key codes.
void LoadLargest2000Frames(benchmark::State& state) { LoadAgainstRead(state, "LARGEST.DEM", LargestDemo()); }
BENCHMARK(LoadLargest2000Frames)->Unit(benchmark::kMillisecond);

// A roll over the whole demo, a spin and a turbulence over long stretches,
// a MACRO on every tenth frame and a panel switch. Floor: a read and a
// write of the same bytes.
void Translate2000Frames(benchmark::State& state) {
  LoadedDemo b;
  b.p.macros.entries[1] = {"frame comment", "\x47\x48"};
  b.p.macros.MacroCount = 1;
  const auto comments = [&] {
    b.ForgetChanges();
    ChangeRecorder change(b.p.store);
    for (int i = 5; i <= Frames; i += 10) change.Comment(i) = "frame comment";
    change.Comment(1) = "roll(left)";
    change.Comment(Frames) = "roll(off)";
    change.Comment(100) = "spin(right)";
    change.Comment(1500) = "spin(off)";
    change.Comment(200) = "turb(high)";
    change.Comment(1800) = "turb(off)";
    change.Comment(300) = "panel(on)";
  };
  AgainstFloor(state, 20, comments, [&] { Translate(b.p); },
               [&] { PlainWrite(b.Path("COPY.DEM"), PlainRead(b.Path("BIG.DEM")), false); });
}
BENCHMARK(Translate2000Frames)->Unit(benchmark::kMillisecond);

// Marking and unmarking in turn. Floor: one read() of the file.
void Mark2000Frames(benchmark::State& state) {
  LoadedDemo b;
  bool mark = true;
  AgainstFloor(
      state, 20, [&] { b.ForgetChanges(); },
      [&] {
        Mark(b.p, mark ? MarkFlag::Mark : MarkFlag::Unmark);
        mark = !mark;
      },
      [&] { benchmark::DoNotOptimize(PlainRead(b.Path("BIG.DEM"))); });
}
BENCHMARK(Mark2000Frames)->Unit(benchmark::kMillisecond);

// The save with modes, synced and renamed into place, the memory status
// shown on every frame. Floor: the saved bytes written, synced and renamed.
void SaveWithModes2000Frames(benchmark::State& state) {
  LoadedDemo b;
  const SaveAnswers answers{true, true, false};
  WriteDemo(b.p, "OUT.DEM", answers);
  const std::string saved = PlainRead(b.Path("OUT.DEM"));
  AgainstFloor(state, 2, Nothing, [&] { WriteDemo(b.p, "OUT.DEM", answers); },
               [&] { PlainWrite(b.Path("FLOOR.DEM"), saved, true); });
}
BENCHMARK(SaveWithModes2000Frames)->Unit(benchmark::kMillisecond);

// The given number of panel commands on frames 2 to 2000 (frame 1 holds the
// demo's first mode, which they copy), translated and then written with
// their mode copies into memory. The floor is the same translation and
// writing without any command; what the commands add, divided by their
// number, stays flat when their number grows.
void PanelCommands(benchmark::State& state) {
  LoadedDemo b;
  const int commands = static_cast<int>(state.range(0));
  const SaveAnswers answers{true, true, false};
  const auto write = [&] {
    std::size_t bytes = 0;
    WriteSavedDemo(
        b.p.store, answers, [&](std::string_view chunk) { bytes += chunk.size(); }, [](int) {});
    benchmark::DoNotOptimize(bytes);
  };
  // The last translation is undone, panel entries and all; then only the
  // given number of frames carry a command.
  std::optional<DemoChange> translated;
  const auto translateAndWrite = [&] {
    translated = Translate(EngineOf(b.p));
    write();
  };
  const auto place = [&](int count) {
    if (translated) Undo(EngineOf(b.p), *translated);
    ChangeRecorder change(b.p.store);
    for (int f = 2; f <= Frames; ++f) change.Comment(f).clear();
    for (int i = 0; i < count; ++i) change.Comment(2 + i * (Frames - 1) / count) = i % 2 ? "panel(off)" : "panel(on)";
  };
  std::vector<double> works, floors;
  bool allTaken = true;
  for (auto _ : state) {
    state.PauseTiming();
    place(0);
    floors.push_back(Microseconds(translateAndWrite));
    place(commands);
    state.ResumeTiming();
    works.push_back(Microseconds(translateAndWrite));
    allTaken = allTaken && b.p.store.ModeCount() == commands + 1;
  }
  if (!allTaken) state.SkipWithError("the panel commands were not all taken");
  state.counters["work_ms"] = Median(works) / 1000;
  state.counters["floor_ms"] = Median(floors) / 1000;
  state.counters["per_command_us"] = (Median(works) - Median(floors)) / commands;
}
BENCHMARK(PanelCommands)->Arg(250)->Arg(500)->Arg(1000)->Arg(1999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
