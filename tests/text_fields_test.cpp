// Fields of the list files.
#include "platform/list_fields.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

TEST(TextFieldReader, TextFieldsQuotedUnquotedAndEmpty) {
  TextFieldReader r("  spin left  ,\"a, b \" junk,\r\n\r\n\n\tlast");
  EXPECT_EQ(r.ReadText(), "spin left");
  EXPECT_EQ(r.ReadText(), "a, b ");
  EXPECT_EQ(r.ReadText(), "");  // the empty rest of the line
  EXPECT_EQ(r.ReadText(), "");  // an empty line
  EXPECT_EQ(r.ReadText(), "");  // an empty line ended by LF alone
  EXPECT_EQ(r.ReadText(), "last");
  EXPECT_EQ(ErrorCodeOf([&] { r.ReadText(); }), 62);
}

TEST(TextFieldReader, LinuxLineEndsAndALastCommaAtTheEnd) {
  TextFieldReader r("5,\n6,x\n-1,");
  EXPECT_EQ(r.ReadNumber(), 5);
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadNumber(), 6);
  EXPECT_EQ(r.ReadText(), "x");
  EXPECT_EQ(r.ReadNumber(), -1);
  EXPECT_EQ(r.ReadText(), "");  // the field after the last comma is there, empty
  EXPECT_EQ(ErrorCodeOf([&] { r.ReadText(); }), 62);
  EXPECT_EQ(ErrorCodeOf([&] { r.ReadNumber(); }), 62);
}

TEST(TextFieldReader, NumberFieldsEndAtCommaBlankOrLineEnd) {
  TextFieldReader r("70, 80 12\r\n-1.5,,x7\r\n255.5");
  const double expected[] = {70, 80, 12, -1.5, 0, 0, 255.5};
  for (double value : expected) EXPECT_EQ(r.ReadNumber(), value);
  EXPECT_EQ(ErrorCodeOf([&] { r.ReadNumber(); }), 62);
}

TEST(TextFieldReader, NamesAndNumbersMixAcrossLines) {
  TextFieldReader r("name,70\r\n80,-1\r\n5,text\r\n");
  EXPECT_EQ(r.ReadText(), "name");
  EXPECT_EQ(r.ReadNumber(), 70);
  EXPECT_EQ(r.ReadNumber(), 80);
  EXPECT_EQ(r.ReadNumber(), -1);
  EXPECT_EQ(r.ReadNumber(), 5);
  EXPECT_EQ(r.ReadText(), "text");
  EXPECT_EQ(ErrorCodeOf([&] { r.ReadText(); }), 62);
}

}  // namespace
}  // namespace korvane::test
