// Runs korvane-dem on a demo of 128 MiB (2000 frames, then bytes the load
// never reaches) and reports the peak memory of dump, build and info and
// the time of dump, each beside its target, the time against xxd of the
// same file as the floor measured in the same run.
// Usage: korvane-demtool-driver [PATH-TO-KORVANE-DEM]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace korvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t DemoSize = std::size_t{128} << 20;
constexpr int Runs = 3;  // the time is the best of these
constexpr double MiB = 1024.0 * 1024.0;

struct Run {
  double seconds = 0;
  double peakMiB = 0;
};

// Runs the program with its standard output to the file (or /dev/null)
// and waits for it: the wall time and the peak resident memory.
Run RunProgram(const std::vector<std::string>& args, const std::string& output = "/dev/null") {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) std::exit(1);
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) * 1024.0 / MiB;
  // info ends with 1 for a demo that the editor refuses; anything else is a fault.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return run;
}

Run Best(const std::vector<std::string>& args) {
  Run best = RunProgram(args);
  for (int i = 1; i < Runs; ++i) {
    const Run run = RunProgram(args);
    best.seconds = std::min(best.seconds, run.seconds);
    best.peakMiB = std::max(best.peakMiB, run.peakMiB);
  }
  return best;
}

std::string LargeDemo() {
  std::string demo = BigDemo(Frames);
  std::mt19937 random(7);
  demo.reserve(DemoSize);
  while (demo.size() < DemoSize) demo += static_cast<char>(random());
  return demo;
}

void Report(const char* measure, const std::string& figure, const std::string& floor, const std::string& ratio,
            const char* target) {
  std::printf("%-22s %-12s %-16s %-8s %s\n", measure, figure.c_str(), floor.c_str(), ratio.c_str(), target);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace
}  // namespace korvane::bench

int main(int argc, char** argv) {
  using namespace korvane::bench;
  const std::string binary = std::filesystem::absolute(argc > 1 ? argv[1] : "build/korvane-dem").string();
  BenchDirectory dir;
  const std::string demo = (dir.path() / "BIG.DEM").string();
  const std::string text = (dir.path() / "big.txt").string();
  dir.Write("BIG.DEM", LargeDemo());
  RunProgram({binary, "dump", demo, "-o", text});

  const Run dump = Best({binary, "dump", demo});
  const Run xxd = Best({"xxd", demo});
  const Run build = RunProgram({binary, "build", text});
  const Run info = RunProgram({binary, "info", demo});

  std::printf("korvane-dem on a demo of 128 MiB: 2000 frames, then bytes the load never reaches\n");
  Report("measure", "figure", "floor", "ratio", "target");
  Report("dump time", Format("%.2f s", dump.seconds), Format("xxd %.2f s", xxd.seconds),
         Format("%.2f", dump.seconds / xxd.seconds), "<= 1.5 x xxd");
  for (const auto& [name, run] : {std::pair{"dump peak memory", dump}, std::pair{"build peak memory", build},
                                   std::pair{"info peak memory", info}})
    Report(name, Format("%.1f MiB", run.peakMiB), Format("xxd %.1f MiB", xxd.peakMiB), "", "<= 16 MiB");
  return 0;
}
