// The floors that the editor's figures are set against: the same bytes read
// or written by the plainest means, timed beside the work in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::bench {


// Reads the whole file with one read(), as the plainest program would.
inline std::string PlainRead(const std::filesystem::path& path) {
  std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0 || read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(fd);
  return bytes;
}

// Writes the bytes with one write() into a new file; with sync, flushes them
// to the disk under a temporary name and renames that over the target, as a
// save does. (A file cut to nothing and written again would be flushed on
// closing by some file systems, which no save does.)
inline void PlainWrite(const std::filesystem::path& path, const std::string& bytes, bool sync) {
  const std::filesystem::path written = sync ? std::filesystem::path(path.string() + ".tmp") : path;
  std::filesystem::remove(written);
  const int fd = open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (sync && fsync(fd) != 0) std::abort();
  close(fd);
  if (sync) std::filesystem::rename(written, path);
}

template <typename Step>
double Microseconds(Step&& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Times the work on every iteration and its floor just before it, untimed
// by the benchmark, so that both see the same machine at the same moment;
// reports both medians, their ratio and the target the ratio is held to.
// The preparation (such as setting comments again) is not timed at all.
template <typename Prepare, typename Work, typename Floor>
void AgainstFloor(benchmark::State& state, double target, Prepare&& prepare, Work&& work, Floor&& floor) {
  std::vector<double> works, floors;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    floors.push_back(Microseconds(floor));
    state.ResumeTiming();
    works.push_back(Microseconds(work));
  }
  const double median = Median(works), floorMedian = Median(floors);
  state.counters["work_ms"] = median / 1000;
  state.counters["floor_ms"] = floorMedian / 1000;
  state.counters["ratio"] = median / floorMedian;
  state.counters["target"] = target;
}

}  // namespace korvane::bench
