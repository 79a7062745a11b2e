// Loading, saving with modes and translating a demo of 2000 frames, in
// process, with the screen model but no terminal.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "editor/demo/load_demo.h"
#include "editor/demo/save_menu.h"
#include "editor/translate/command_passes.h"
#include "format/demo_scan.h"

namespace korvane::bench {
namespace {

struct LoadedDemo : BenchProgram {
  LoadedDemo() {
    dir.Write("BIG.DEM", BigDemo(Frames));
    LoadDemo(p, "BIG.DEM");
    p.store.CutFrom = 1;
    p.store.CutTo = p.store.FrameCount;
  }
};

void Load2000Frames(benchmark::State& state) {
  BenchProgram b;
  b.dir.Write("BIG.DEM", BigDemo(Frames));
  for (auto _ : state) {
    b.p.store = FrameStore();
    LoadDemo(b.p, "BIG.DEM");
    benchmark::DoNotOptimize(b.p.store.FrameCount);
  }
}
BENCHMARK(Load2000Frames)->Unit(benchmark::kMillisecond);

void SaveWithModes2000Frames(benchmark::State& state) {
  LoadedDemo b;
  for (auto _ : state) WriteDemo(b.p, "OUT.DEM", SaveAnswers{true, true, false});
}
BENCHMARK(SaveWithModes2000Frames)->Unit(benchmark::kMillisecond);

// A roll over the whole demo, a spin and a turbulence over long stretches,
// a MACRO on every tenth frame and a panel switch.
void Translate2000Frames(benchmark::State& state) {
  LoadedDemo b;
  b.p.macros.entries[1] = {"frame comment", "\x47\x48"};
  b.p.macros.MacroCount = 1;
  for (auto _ : state) {
    state.PauseTiming();
    FrameStore& store = b.p.store;
    for (int i = 5; i <= Frames; i += 10) store.FrameComment(i) = "frame comment";
    store.FrameComment(1) = "roll(left)";
    store.FrameComment(Frames) = "roll(off)";
    store.FrameComment(100) = "spin(right)";
    store.FrameComment(1500) = "spin(off)";
    store.FrameComment(200) = "turb(high)";
    store.FrameComment(1800) = "turb(off)";
    store.FrameComment(300) = "panel(on)";
    state.ResumeTiming();
    Translate(b.p);
  }
}
BENCHMARK(Translate2000Frames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
