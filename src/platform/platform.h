// The small platform interfaces behind which the terminal, the speaker, the
// printer and the clock stand, so that tests can put their own in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class Screen;

// An extended key: code 0 and the key's scan code.
inline std::string ExtendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// Two extended keys of scan codes that no key has: an escape sequence of
// no known key, which every key wait refuses and every line leaves out;
// and a paste, whose pasted characters follow its two codes.
constexpr int UnknownKeyScanCode = 255;
constexpr int PasteScanCode = 254;
inline std::string PasteKey(std::string_view text) { return ExtendedKey(PasteScanCode) + std::string(text); }
inline bool IsPaste(std::string_view key) {
  return key.size() >= 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == PasteScanCode;
}
inline std::string_view PastedText(std::string_view key) { return key.substr(2); }
// Whether the key stands for no key pressed (an unknown sequence or a
// paste): a wait for a key refuses it even where any key answers.
inline bool IsNoKey(std::string_view key) { return IsPaste(key) || key == ExtendedKey(UnknownKeyScanCode); }

// Shows the screen and gives keys. A key is one character, or two for an
// extended key (code 0 and the scan code), or a paste.
class Console {
 public:
  virtual ~Console() = default;
  // Waits for one key; the screen is shown in full before waiting.
  virtual std::string WaitKey(const Screen& screen) = 0;
  // Called on every step of a long loop; shows the screen now and then.
  virtual void Update(const Screen& screen) = 0;
  // How many pictures have been shown: what changes faster than a picture
  // is measured again only once per picture.
  virtual std::uint64_t Pictures() const = 0;
  // Shows the screen and tells, without waiting, whether a key has been
  // typed that WaitKey then gives at once: a play looks between its frames.
  virtual bool KeyWaiting(const Screen& screen) = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone of a frequency in hertz and a duration in clock ticks.
  virtual void Tone(double frequency, double ticks) = 0;
  // The audible alert of a refused key or of the error report.
  virtual void Alert() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends one line; the printer adds CR LF. Fails with 24, 25 or 27.
  virtual void PrintLine(const std::string& line) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight.
  virtual double SecondsSinceMidnight() = 0;
  // Bytes of memory still free for texts.
  virtual double FreeMemory() = 0;
  // Seconds on a clock that never goes back, from any start: the pace of a
  // play.
  virtual double SteadySeconds() = 0;
  // Waits the seconds given (a play between its frames).
  virtual void Sleep(double seconds) = 0;
};

// Everything outside the program's own state that a run talks to.
struct Platform {
  Console& console;
  Speaker& speaker;
  Printer& printer;
  Clock& clock;
};

}  // namespace korvane
