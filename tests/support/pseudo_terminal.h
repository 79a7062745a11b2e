// A program running in an 80 x 25 pseudo-terminal of its own (TERM
// xterm-256color, a UTF-8 locale), and the bytes the terminal receives from
// it: for the byte counts of the terminal output, which a terminal emulator
// would hide.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvane::test {

class PseudoTerminal {
 public:
  // Runs the binary in the directory.
  PseudoTerminal(const std::string& binary, const std::filesystem::path& directory);
  // Runs the function in a child process instead, which then ends.
  PseudoTerminal(const std::function<void()>& run, const std::filesystem::path& directory);
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();

  // Reads until the text has been seen (at once for an empty text) and no
  // more output comes for a while; returns the bytes read. Throws
  // std::runtime_error when the program ends first or the text never comes.
  std::string ReadUntil(const std::string& text, int quietMilliseconds = 150);
  void Send(const std::string& keys) const;
  // Sends the keys and returns what the terminal receives until the text
  // has come and the terminal is quiet.
  std::string Answer(const std::string& keys, const std::string& text = "");
  void Resize(int columns, int rows) const;
  // Every picture until the program ends: output that comes together,
  // apart from the next by a pause.
  std::vector<std::string> Pictures();
  // The pictures that come within the time, the program going on.
  std::vector<std::string> PicturesFor(std::chrono::milliseconds time);
  // The processor time the program has taken so far, in seconds.
  double ProcessorSeconds() const;
  // Waits for the program to end; returns its peak resident memory in KiB.
  long Finish();

 private:
  void Start(const std::function<void()>& run, const std::filesystem::path& directory);
  // Reads pictures until the time is up or the program ends (false then).
  bool ReadPictures(std::vector<std::string>& pictures, std::chrono::steady_clock::time_point until);

  int master_ = -1;
  pid_t child_ = -1;
};

}  // namespace korvane::test
