// The printer file and its error codes.
#include "platform/devices.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane::test {
namespace {

TEST(FilePrinter, AppendsLinesEndedByCrLf) {
  TestProgram t;
  t.WriteFile("KORVANE.PRN", "old\r\n");
  FilePrinter printer((t.dir.path() / "KORVANE.PRN").string());
  printer.PrintLine(" 1            cut");
  printer.PrintLine("");
  EXPECT_EQ(t.ReadFile("KORVANE.PRN"), "old\r\n 1            cut\r\n\r\n");
}

TEST(FilePrinter, PrinterThatCannotBeOpenedOrWrittenFails) {
  TestProgram t;
  FilePrinter missing((t.dir.path() / "no" / "such" / "printer").string());
  EXPECT_EQ(ErrorCodeOf([&] { missing.PrintLine("x"); }), 24);
  FilePrinter full("/dev/full");
  EXPECT_EQ(ErrorCodeOf([&] { full.PrintLine("x"); }), 27);
}

TEST(FilePrinter, EnvironmentNamesThePrinter) {
  unsetenv("KORVANE_PRINTER");
  EXPECT_EQ(FilePrinter::DefaultPath(), "KORVANE.PRN");
  setenv("KORVANE_PRINTER", "/dev/lp0", 1);
  EXPECT_EQ(FilePrinter::DefaultPath(), "/dev/lp0");
  unsetenv("KORVANE_PRINTER");
}

}  // namespace
}  // namespace korvane::test
