// The pseudo-terminal: forkpty, reads with a quiet time or for a time,
// resizing, and the child's processor time.
#include "support/pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

using SteadyClock = std::chrono::steady_clock;

PseudoTerminal::PseudoTerminal(const std::string& binary, const std::filesystem::path& directory) {
  Start(
      [&] {
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails, since on success the new program replaces this code.
        _exit(127);
      },
      directory);
}

PseudoTerminal::PseudoTerminal(const std::function<void()>& run, const std::filesystem::path& directory) {
  Start(run, directory);
}

// Closing the master hangs up the child's terminal, and WNOHANG keeps a child that is still
// running from holding up the test. After Pictures or Finish child_ is -1, so nothing is waited
// for twice.
PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) close(master_);
  if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
}

void PseudoTerminal::Start(const std::function<void()>& run, const std::filesystem::path& directory) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("no pseudo-terminal");
  // Only the child enters here, and it leaves through _exit: it must not return into the test code
  // it was forked from. The parent goes on with master_ and child_ set.
  if (child_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // An inherited value would change how long curses waits after an Escape byte.
    unsetenv("ESCDELAY");
    run();
    _exit(0);
  }
}

// Searches all that was read so far, so a text split between two reads is still found. Until then
// poll wakes every 50 ms to check the deadline; afterwards its timeout is the quiet time, and the
// first wait without output ends the call. The 20 seconds cover both phases.
std::string PseudoTerminal::ReadUntil(const std::string& text, int quietMilliseconds) {
  std::string seen;
  const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
  while (SteadyClock::now() < deadline) {
    const bool found = seen.find(text) != std::string::npos;
    struct pollfd fd {master_, POLLIN, 0};
    if (poll(&fd, 1, found ? quietMilliseconds : 50) <= 0) {
      if (found) return seen;
      continue;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    // End of file or a read error, which Linux gives once the child's side is closed, counts as
    // the end of the program.
    if (got <= 0) {
      if (found) return seen;
      throw std::runtime_error("the program ended before \"" + text + "\", after: " + seen);
    }
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  throw std::runtime_error("timed out waiting for \"" + text + "\", after: " + seen);
}

void PseudoTerminal::Send(const std::string& keys) const {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("the program does not read its keys");
}

std::string PseudoTerminal::Answer(const std::string& keys, const std::string& text) {
  Send(keys);
  return ReadUntil(text);
}

// The kernel signals a changed size to the terminal's foreground processes with SIGWINCH.
void PseudoTerminal::Resize(int columns, int rows) const {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

// A gap of 10 ms without output closes a picture: chunks 4 ms apart are joined, one that comes 15
// ms later starts the next. Whatever is pending when the loop ends is kept as the last picture.
bool PseudoTerminal::ReadPictures(std::vector<std::string>& pictures, SteadyClock::time_point until) {
  std::string picture;
  bool running = true;
  while (SteadyClock::now() < until) {
    struct pollfd fd {master_, POLLIN, 0};
    if (poll(&fd, 1, 10) <= 0) {
      if (!picture.empty()) pictures.push_back(std::move(picture));
      picture.clear();
      continue;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      running = false;
      break;
    }
    picture.append(buffer, static_cast<std::size_t>(got));
  }
  if (!picture.empty()) pictures.push_back(std::move(picture));
  return running;
}

std::vector<std::string> PseudoTerminal::Pictures() {
  std::vector<std::string> pictures;
  // With no time limit, only the end of the program stops the reading.
  ReadPictures(pictures, SteadyClock::time_point::max());
  waitpid(child_, nullptr, 0);
  child_ = -1;
  return pictures;
}

std::vector<std::string> PseudoTerminal::PicturesFor(std::chrono::milliseconds time) {
  std::vector<std::string> pictures;
  if (!ReadPictures(pictures, SteadyClock::now() + time)) throw std::runtime_error("the program ended");
  return pictures;
}

// The user and system time of the child from /proc, counted in clock ticks.
double PseudoTerminal::ProcessorSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the program's name in parentheses, which may hold blanks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // The first field after the name is number 3, the state; 14 and 15 are user and system time.
  // With 100 ticks a second, 30 and 12 ticks give 0.42 seconds.
  for (int number = 3; number <= 15 && fields >> field; ++number)
    if (number == 14 || number == 15) ticks += std::stol(field);
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PseudoTerminal::Finish() {
  // An empty text counts as found at once, so this drains the output until it is quiet before the
  // wait below blocks.
  ReadUntil("");
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  struct rusage usage {};
  // RUSAGE_CHILDREN covers only children already waited for, so this must follow waitpid.
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

}  // namespace korvane::test
