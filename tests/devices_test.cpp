// The printer file and its error codes.
#include "platform/devices.h"
#include "support/file_bytes.h"
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace korvane::test {
namespace {

// What the file held before stays in front, and an empty line still prints its CR LF.
TEST(FilePrinter, AppendsLinesEndedByCrLf) {
  TestProgram t;
  t.WriteFile("KORVANE.PRN", "old\r\n");
  FilePrinter printer((t.dir.path() / "KORVANE.PRN").string());
  printer.PrintLine(" 1            cut");
  printer.PrintLine("");
  EXPECT_EQ(t.ReadFile("KORVANE.PRN"), "old\r\n 1            cut\r\n\r\n");
}

// Only PrintLine runs inside ErrorCodeOf, so constructing a printer on a bad path must not throw.
// /dev/full opens but refuses the data, which separates 27 from the 24 of a failed open. The write
// error has to surface within PrintLine itself.
TEST(FilePrinter, PrinterThatCannotBeOpenedOrWrittenFails) {
  TestProgram t;
  FilePrinter missing((t.dir.path() / "no" / "such" / "printer").string());
  EXPECT_EQ(ErrorCodeOf([&] { missing.PrintLine("x"); }), 24);
  FilePrinter full("/dev/full");
  EXPECT_EQ(ErrorCodeOf([&] { full.PrintLine("x"); }), 27);
}

TEST(FilePrinter, EnvironmentNamesThePrinterElseKorvanePrnInTheDirectory) {
  TestProgram t;
  // A value inherited from the shell would send the first line elsewhere.
  unsetenv("KORVANE_PRINTER");
  FilePrinter::Default(t.p.files).PrintLine("in the directory");
  const std::string named = (t.dir.path() / "named.prn").string();
  setenv("KORVANE_PRINTER", named.c_str(), 1);
  FilePrinter::Default(t.p.files).PrintLine("named");
  // The environment belongs to the whole process, so the name must not stay set for later tests.
  unsetenv("KORVANE_PRINTER");
  EXPECT_EQ(t.ReadFile("KORVANE.PRN"), "in the directory\r\n");
  EXPECT_EQ(t.ReadFile("named.prn"), "named\r\n");
}

// KORVANE.PRN is opened in the directory without following a link, and
// only a regular file there answers; a path the user names is used as given.
TEST(FilePrinter, PrinterFileThatIsNoRegularFileDoesNotAnswer) {
  TestProgram t;
  TempDir elsewhere;
  const std::filesystem::path outside = elsewhere.path() / "outside.txt";
  WriteBytes(outside, "kept");
  const std::filesystem::path printerFile = t.dir.path() / "KORVANE.PRN";
  unsetenv("KORVANE_PRINTER");
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a link out of the directory", [&] { std::filesystem::create_symlink(outside, printerFile); }},
      {"a FIFO", [&] { mkfifo(printerFile.c_str(), 0666); }},
      {"a directory", [&] { std::filesystem::create_directory(printerFile); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    make();
    // The FIFO has no reader, so a plain blocking open for writing would hang here instead of
    // failing.
    EXPECT_EQ(ErrorCodeOf([&] { FilePrinter::Default(t.p.files).PrintLine("x"); }), 24);
    // Removes the link itself, not its target, and frees the name for the next case.
    std::filesystem::remove(printerFile);
  }
  EXPECT_EQ(ReadBytes(outside), "kept");
  // The same link given as an explicit path is followed, and the line is appended to its target.
  std::filesystem::create_symlink(outside, printerFile);
  FilePrinter(printerFile.string()).PrintLine("given");
  EXPECT_EQ(ReadBytes(outside), "kept" "given\r\n");
}

}  // namespace
}  // namespace korvane::test
