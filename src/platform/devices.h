// The real printer (a file or device named by KORVANE_PRINTER, else
// KORVANE.PRN appended in the current directory) and the real clock.
#pragma once

#include <string>

#include "platform/platform.h"

namespace korvane {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path);
  // KORVANE_PRINTER, or KORVANE.PRN in the current directory.
  static std::string DefaultPath();
  void PrintLine(const std::string& line) override;

 private:
  std::string path_;
};

class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() override;
  double FreeMemory() override;
};

}  // namespace korvane
