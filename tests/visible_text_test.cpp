// Texts printed on the restored terminal: control characters and bytes
// that are not UTF-8 become visible escapes, everything else stays.
#include "base/visible_text.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

TEST(VisibleText, ControlCharactersBecomeEscapesAndOtherCharactersStay) {
  struct Case {
    const char* name;
    std::string text, utf8, bytes;  // as a UTF-8 terminal, and one of bytes, shows it
  };
  const Case cases[] = {
      {"a plain name", "TRIP.DEM", "TRIP.DEM", "TRIP.DEM"},
      {"a title change", "A\x1b]2;X\a.DEM", "A\\e]2;X\\a.DEM", "A\\e]2;X\\a.DEM"},
      {"a screen clear", "\x1b[2J\x1b[H", "\\e[2J\\e[H", "\\e[2J\\e[H"},
      {"a backslash, doubled", "A\\e.DEM", "A\\\\e.DEM", "A\\\\e.DEM"},
      {"line ends, tab, DEL and NUL", std::string("a\tb\r\nc\x7f\0", 8), "a\\tb\\r\\nc\\x7f\\x00",
       "a\\tb\\r\\nc\\x7f\\x00"},
      {"letters of other languages", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\xc3\xa4 \xe2\\x82\xac \xf0\\x9f\\x98\\x80"},
      {"a C1 control", "\xc2\x9b" "2J", "\\u009b2J", "\xc2\\x9b" "2J"},
      {"a C1 control as one byte", "\x9b" "2J", "\\x9b2J", "\\x9b2J"},
      {"bytes that are no UTF-8", "\xff\xc0\xaf\xe2\x82", "\\xff\\xc0\\xaf\\xe2\\x82", "\xff\xc0\xaf\xe2\\x82"},
      {"a surrogate and a code past U+10FFFF", "\xed\xa0\x80\xf4\x90\x80\x80", "\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80",
       "\xed\xa0\\x80\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text, TextCoding::Utf8), c.utf8) << c.name;
    EXPECT_EQ(VisibleText(c.text, TextCoding::Bytes), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace korvane::test
