// Test platform: a scripted key source that fails at once when it runs dry,
// a speaker that records tones, a printer that keeps its lines, a fixed
// clock, and a temporary working directory; all owned by one TestProgram.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/program.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "support/temporary_directory.h"

namespace korvane::test {

struct ScriptRanDry : std::runtime_error {
  ScriptRanDry() : std::runtime_error("the key script ran dry") {}
};

class ScriptConsole : public Console {
 public:
  std::deque<std::string> keys;
  int updates = 0;
  // Every key wait and every update shows a picture, so that a test sees each step.
  std::uint64_t pictures = 0;
  // Called on every step of a long loop, to look at the screen mid-loop.
  std::function<void(const Screen&)> onUpdate;
  // Called at every key wait, to look at the screen the next key answers.
  std::function<void(const Screen&)> onWait;
  // Whether the next key has been typed yet, asked by a play that looks
  // for a key between its frames; unset, a queued key is typed at once.
  std::function<bool()> keyTyped;
  std::string WaitKey(const Screen& screen) override {
    ++pictures;
    if (onWait) onWait(screen);
    if (keys.empty()) throw ScriptRanDry();
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void Update(const Screen& screen) override {
    ++updates;
    ++pictures;
    if (onUpdate) onUpdate(screen);
  }
  std::uint64_t Pictures() const override { return pictures; }
  // A look for a key shows a picture, as a step of a long loop does.
  bool KeyWaiting(const Screen& screen) override {
    Update(screen);
    return !keys.empty() && (!keyTyped || keyTyped());
  }
};

class RecordingSpeaker : public Speaker {
 public:
  std::vector<std::pair<double, double>> tones;
  int alerts = 0;
  void Tone(double frequency, double ticks) override { tones.emplace_back(frequency, ticks); }
  void Alert() override { ++alerts; }
};

class MemoryPrinter : public Printer {
 public:
  std::vector<std::string> lines;
  std::optional<ErrorNumber> failWith;  // a printer error to fail with
  void PrintLine(const std::string& line) override;
};

// Its steady seconds move only when the program sleeps, so a play runs
// through its frames at once and always the same way.
class FixedClock : public Clock {
 public:
  double seconds = 36000;
  double memory = 123456;
  int memoryQueries = 0;
  double steady = 0;
  double SecondsSinceMidnight() override { return seconds; }
  double FreeMemory() override {
    ++memoryQueries;
    return memory;
  }
  double SteadySeconds() override { return steady; }
  void Sleep(double wait) override { steady += wait; }
};

// The working directory of one test.
using TempDir = TemporaryDirectory;

inline const std::string& Esc = Escape;

struct TestProgram {
  TempDir dir;
  ScriptConsole console;
  RecordingSpeaker speaker;
  MemoryPrinter printer;
  FixedClock clock;
  Program p;

  TestProgram();

  // Queues each character as one key.
  void Type(const std::string& text);
  // Queues the text followed by Enter.
  void TypeLine(const std::string& text);
  void Key(const std::string& key) { console.keys.push_back(key); }

  std::string Row(int row) const { return p.screen.RowText(row); }
  // The text of a row from a column, for the given length.
  std::string Text(int row, int column, int length) const {
    return p.screen.RowText(row, column, column + length - 1);
  }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  void RemoveFile(const std::string& name) const;
  std::vector<std::string> DirectoryNames() const;
};

// Runs a step and returns the error code it failed with, or 0.
template <typename F>
int ErrorCodeOf(F&& step);

}  // namespace korvane::test

#include "base/errors.h"

template <typename F>
int korvane::test::ErrorCodeOf(F&& step) {
  try {
    step();
  } catch (const ErrorCode& error) {
    return error.code();
  }
  return 0;
}
