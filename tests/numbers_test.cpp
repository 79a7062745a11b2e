// Rounding, wrap-around and number texts.
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace korvane::test {
namespace {

// Pins down the arithmetic and number texts other code builds on, with tables of inputs at the
// edges where plain C++ would differ. Ties go to the even neighbour, and a result outside its
// integer type is either error 6, the nearest limit or a wrapped value, depending on the function
// called.
TEST(Numbers, RoundHalfEven) {
  const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.4, 0}, {0.5, 0}, {1.5, 2}, {254.5, 254}, {2.6, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
  // The range counts after rounding: this value rounds to the lowest long and passes, while
  // 32767.5 below ties up to 32768 and fails.
  EXPECT_EQ(RoundToLong(-2147483648.4), -2147483647 - 1);
  EXPECT_EQ(ErrorCodeOf([] { RoundToLong(2147483647.6); }), 6);
  EXPECT_EQ(ErrorCodeOf([] { RoundToInteger(32767.5); }), 6);
  EXPECT_EQ(RoundToInteger(-32768.4), -32768);
}

// A tie inside the range still goes to even, as 2147483646.5 shows, and a NaN becomes 0.
TEST(Numbers, SaturatedLongKeepsTheLargestValueOfItsSign) {
  const std::pair<double, std::int32_t> cases[] = {
      {2147483647.6, 2147483647}, {1e12, 2147483647},        {-2147483648.6, -2147483647 - 1},
      {-1e12, -2147483647 - 1},   {INFINITY, 2147483647},    {2147483646.5, 2147483646},
      {-2.5, -2},                 {std::nan(""), 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(SaturatedLong(value), expected) << value;
}

TEST(Numbers, Wrap16AndTruncatingRemainder) {
  EXPECT_EQ(Wrap16(32768), -32768);
  EXPECT_EQ(Wrap16(-32769), 32767);
  EXPECT_EQ(Wrap16(65536 + 5), 5);
  // The remainder takes the sign of the dividend, so an angle below zero is not brought into 0 to
  // 359.
  EXPECT_EQ(Mod(-10, 360), -10);
  EXPECT_EQ(Mod(370, 360), 10);
}

// Differs from division by 2 for odd negatives: -3 gives -2, where C++ division gives -1.
TEST(Numbers, FloorHalfRoundsDownOnBothSidesOfZero) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {7, 3}, {8, 4}, {-1, -1}, {-2, -1}, {-3, -2}, {-8, -4}};
  for (const auto& [value, half] : cases) EXPECT_EQ(FloorHalf(value), half) << value;
}

TEST(Numbers, NumberTexts) {
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-3), "-3");
  // Unlike NumberText, adds a blank after the number; in both, a blank stands in the sign's place
  // when it is not negative.
  EXPECT_EQ(PrintedNumber(12), " 12 ");
  EXPECT_EQ(PrintedNumber(-3), "-3 ");
  const std::pair<float, const char*> reals[] = {
      {950, " 950"},        {0, " 0"},        {0.5f, " .5"},   {-2.25f, "-2.25"},         {1234567, " 1234567"},
      {9999999, " 9999999"}, {1e7f, " 1E+07"}, {12345678, " 1.234568E+07"}, {3.14f, " 3.14"}, {0.01f, " .01"},
  };
  for (const auto& [value, text] : reals) EXPECT_EQ(RealText(value), text) << value;
  EXPECT_EQ(StripBlanks("  40/950 "), "40/950");
  // A typed number beyond the single range (found by fuzzing) has a text too.
  EXPECT_EQ(RealText(static_cast<float>(NumberValue("1d76"))), " Inf");
}

// Reading stops at the first character that cannot continue the number, so "7x" is 7 and an
// exponent without digits is dropped.
TEST(Numbers, NumberValueReadsTheLeadingNumber) {
  const std::pair<const char*, double> cases[] = {
      {"12", 12},   {"  2.5", 2.5}, {"-3", -3},   {"word", 0}, {"", 0},     {"1e2", 100},
      {"7x", 7},    {".5", 0.5},    {"+4", 4},    {"1e", 1},   {"-.5e1", -5}, {"\t3", 3},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(NumberValue(text), value) << text;
  EXPECT_TRUE(std::isinf(NumberValue("1e400")));
}

}  // namespace
}  // namespace korvane::test
