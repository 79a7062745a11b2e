// The splice of two demos of 1 MiB each, against a plain copy of the same
// bytes into one file through the same kind of buffered stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "bench_support.h"
#include "editor/splice/splice_run.h"
#include "format/splice_plan.h"

namespace korvane::bench {
namespace {

constexpr std::size_t MiB = 1 << 20;

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  bytes[0] = static_cast<char>(128);  // not a mode record
  return bytes;
}

void SpliceTwoDemos(benchmark::State& state) {
  BenchProgram b;
  b.dir.Write("CLIMB.DEM", RandomBytes(MiB, 1));
  b.dir.Write("LAND.DEM", RandomBytes(MiB, 2));
  const FileSlot first{"CLIMB.DEM", "DEM", 0, 0}, second{"LAND.DEM", "DEM", 0, 0};
  const SplicePlan plan{Marker::No, Marker::Yes, false};
  for (auto _ : state) Splice(b.p, plan, first, second, "BOTH.DEM");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * MiB));
}
BENCHMARK(SpliceTwoDemos)->Unit(benchmark::kMillisecond);

// Copies both files into one through a 64 KiB buffer; with sync, the copy
// is also flushed to the disk before it counts as done, as every output of
// the editor is before it replaces an old file.
void PlainCopy(benchmark::State& state, bool sync) {
  BenchDirectory dir;
  dir.Write("CLIMB.DEM", RandomBytes(MiB, 1));
  dir.Write("LAND.DEM", RandomBytes(MiB, 2));
  std::string chunk(1 << 16, '\0');
  const std::string target = (dir.path() / "BOTH.DEM").string();
  for (auto _ : state) {
    std::FILE* out = std::fopen(target.c_str(), "wb");
    for (const char* name : {"CLIMB.DEM", "LAND.DEM"}) {
      std::FILE* in = std::fopen((dir.path() / name).c_str(), "rb");
      while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in)) std::fwrite(chunk.data(), 1, got, out);
      std::fclose(in);
    }
    std::fflush(out);
    if (sync) fsync(fileno(out));
    std::fclose(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * MiB));
}
BENCHMARK_CAPTURE(PlainCopy, unsynced, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainCopy, synced, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
