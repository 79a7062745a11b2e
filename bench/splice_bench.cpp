// The splice of two demos, with its progress box and completion message,
// against its floor measured in the same run: the synced copy, which puts
// the same bytes into one new file in blocks of 64 KiB and syncs it to
// the disk, as every output of the editor is synced before it replaces an
// old file. Each iteration times both, in turns, and the figure "ratio" is
// the splice's time over the floor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "bench_support.h"
#include "editor/splice/splice_run.h"
#include "floors.h"
#include "format/splice_plan.h"

namespace korvane::bench {
namespace {

constexpr std::size_t MiB = 1 << 20;

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937_64 random(seed);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t word = random();
    for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<char>(word >> (8 * k));
  }
  bytes[0] = static_cast<char>(128);  // not a mode record
  return bytes;
}

// The output of the floor, written in whole blocks of 64 KiB as they fill,
// so that every write but the last is aligned.
class BlockWriter {
 public:
  explicit BlockWriter(const std::filesystem::path& file)
      : out_(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)), block_(1 << 16, '\0') {}
  // Reads a whole file straight into the block.
  void Append(const std::filesystem::path& file) {
    const int in = open(file.c_str(), O_RDONLY);
    for (;;) {
      const ssize_t got = read(in, block_.data() + used_, block_.size() - used_);
      if (got <= 0) break;
      used_ += static_cast<std::size_t>(got);
      if (used_ == block_.size()) Drain();
    }
    close(in);
  }
  void Append(char byte) {
    block_[used_++] = byte;
    if (used_ == block_.size()) Drain();
  }
  void SyncAndClose() {
    Drain();
    fsync(out_);
    close(out_);
  }

 private:
  void Drain() {
    if (write(out_, block_.data(), used_) == static_cast<ssize_t>(used_)) used_ = 0;
  }
  int out_;
  std::string block_;
  std::size_t used_ = 0;
};

// The floor: both demos and the joint byte between them into one new file,
// by plain reads and writes, then synced.
void SyncedCopy(const std::filesystem::path& dir, const std::string& target) {
  BlockWriter out(dir / target);
  out.Append(dir / "CLIMB.DEM");
  out.Append(static_cast<char>(139));
  out.Append(dir / "LAND.DEM");
  out.SyncAndClose();
}

// Two demos of the given MiB each, neither with a mode record, joined with
// the joint byte. Each output is removed and the removal synced before it
// is written again, so that both write a new file and neither pays for
// freeing an old one.
void SpliceAgainstSyncedCopy(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0)) * MiB;
  BenchProgram b;
  b.dir.Write("CLIMB.DEM", RandomBytes(size, 1));
  b.dir.Write("LAND.DEM", RandomBytes(size, 2));
  const FileSlot first{"CLIMB.DEM", "DEM", 0, 0}, second{"LAND.DEM", "DEM", 0, 0};
  const SplicePlan plan{Marker::No, Marker::Yes, false};
  double spliceTotal = 0, floorTotal = 0;
  bool floorFirst = true;
  for (auto _ : state) {
    std::filesystem::remove(b.dir.path() / "BOTH.DEM");
    std::filesystem::remove(b.dir.path() / "COPY.DEM");
    sync();  // the old outputs freed on the disk before either is timed
    auto splice = [&] { return Microseconds([&] { Splice(b.p, plan, first, second, "BOTH.DEM"); }) / 1e6; };
    auto floor = [&] { return Microseconds([&] { SyncedCopy(b.dir.path(), "COPY.DEM"); }) / 1e6; };
    double spliceTime = 0, floorTime = 0;
    if (floorFirst) {
      floorTime = floor();
      spliceTime = splice();
    } else {
      spliceTime = splice();
      floorTime = floor();
    }
    floorFirst = !floorFirst;
    state.SetIterationTime(spliceTime);
    spliceTotal += spliceTime;
    floorTotal += floorTime;
  }
  state.counters["floor_ms"] = benchmark::Counter(floorTotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = spliceTotal / floorTotal;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * size));
}
BENCHMARK(SpliceAgainstSyncedCopy)->Arg(1)->Arg(128)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
