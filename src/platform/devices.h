// The real printer (a file or device named by KORVANE_PRINTER, else
// KORVANE.PRN appended in the editor's directory) and the real clock.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"

namespace korvane {

class FilePrinter : public Printer {
 public:
  // A file or device named by a path, used as given.
  explicit FilePrinter(std::string path);
  // KORVANE_PRINTER when it names one, else KORVANE.PRN in the directory of
  // the files.
  static FilePrinter Default(const Files& files);
  void PrintLine(const std::string& line) override;

 private:
  FilePrinter(const Files& directory, std::string name);
  FileDescriptor Open() const;

  std::optional<Files> directory_;  // for the printer file in the directory
  std::string path_;
};

class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() override;
  double FreeMemory() override;
  double SteadySeconds() override;
  void Sleep(double seconds) override;
};

}  // namespace korvane
