// Runs the editor in an 80 x 25 pseudo-terminal and measures what a user's
// terminal sees: the time to the first menu, the bytes the terminal receives
// while a demo of 2000 frames loads, and the peak memory of the run.
// Usage: korvane-terminal-driver [PATH-TO-KORVANE]
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"

namespace korvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

class PseudoTerminal {
 public:
  PseudoTerminal(const std::string& binary, const std::filesystem::path& directory) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) std::exit(1);
    if (child_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Reads until the text has been seen (at once for an empty text) and no
  // more output comes for a while; returns the bytes read.
  std::string ReadUntil(const std::string& text, int quietMilliseconds = 150) {
    std::string seen;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      const bool found = seen.find(text) != std::string::npos;
      struct pollfd fd {master_, POLLIN, 0};
      if (poll(&fd, 1, found ? quietMilliseconds : 50) <= 0) {
        if (found) return seen;
        continue;
      }
      char buffer[4096];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) {
        if (found) return seen;
        std::fprintf(stderr, "the editor ended before \"%s\"\n", text.c_str());
        std::exit(1);
      }
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    std::fprintf(stderr, "timed out waiting for \"%s\" after %zu bytes\n", text.c_str(), seen.size());
    std::fwrite(seen.data(), 1, seen.size(), stderr);
    std::exit(1);
  }

  void Send(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::exit(1);
  }

  // Waits for the editor to end; returns its peak resident memory in KiB.
  long Finish() {
    ReadUntil("");
    int status = 0;
    waitpid(child_, &status, 0);
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
  }

 private:
  int master_ = -1;
  pid_t child_ = -1;
};

}  // namespace
}  // namespace korvane::bench

int main(int argc, char** argv) {
  using namespace korvane::bench;
  const std::string binary = std::filesystem::absolute(argc > 1 ? argv[1] : "build/korvane").string();
  BenchDirectory dir;
  dir.Write("KORVANE.KEY", "gear down,71,72,-1\r\nend,-1\r\n");
  dir.Write("BIG.DEM", BigDemo(Frames));

  const auto start = Clock::now();
  PseudoTerminal terminal(binary, dir.path());
  terminal.ReadUntil("Load Menu", 1);
  const double startup = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  terminal.ReadUntil("");
  terminal.Send("s");
  terminal.ReadUntil("demo to load");
  terminal.Send("big");
  terminal.ReadUntil("");
  terminal.Send("\r");
  const std::string loading = terminal.ReadUntil("status report", 300);
  terminal.Send("q");
  terminal.ReadUntil("Proceed anyway");
  terminal.Send("y");
  const long peak = terminal.Finish();

  std::printf("start-up to the first menu        %8.1f ms\n", startup);
  std::printf("bytes to the terminal, 2000 frames %7zu bytes (%.2f per frame, main menu included)\n",
              loading.size(), static_cast<double>(loading.size()) / Frames);
  std::printf("peak memory of the run            %8.1f MiB\n", peak / 1024.0);
  return 0;
}
