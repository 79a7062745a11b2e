// Building bytes from the text form: a hand-written text and the bytes it
// stands for, what the reader accepts besides the dump's own layout, and
// the line and column of the faults in broken texts.
#include <gtest/gtest.h>

#include "demtool/text_form.h"
#include "support/demtool_fixtures.h"

namespace korvane::test {
namespace {

const std::string Header = "korvane-dem text 1\n";

TEST(DemTextBuild, EveryLineStandsForItsOwnBytes) {
  // The eight numbers before the colon are the frame's fields. Quoted text becomes 84, the
  // characters and a closing 00, and "unclosed" leaves that 00 out. Bare numbers are key codes, so
  // the final 0 is a byte of its own and not the end of "b".
  const std::string text = Header +
                           "frame 129 130 -1 65536 0 1 258 65535 : 7 \"a\\\"\\\\\\x00\" unclosed \"b\" 0\n"
                           "skip 0A ff\n"
                           "mode 8a\n"
                           "short\n"
                           "rest 00\n";
  // The length of 10 is given because the bytes hold zeros, at which a plain C string would stop.
  // The literals are split after \x84 since a hex escape would otherwise take in the following a
  // or b as more digits.
  const std::string frame =
      Frame({.marker = 129, .x = -1, .y = 65536, .pitch = 1, .bank = 258, .heading = 65535},
            std::string("\x07\x84"
                        "a\"\\\x00\x00\x84"
                        "b\x00",
                        10));
  // "short" adds no byte; the single zero comes from "rest 00". It is built by count because a
  // "\0" literal would append nothing.
  EXPECT_EQ(BuildDemo(text), frame + "\x0a\xff\x8a" + std::string(1, '\0'));
}

TEST(DemTextBuild, CommentsBlanksAndLineEndsAreIgnored) {
  // The first # inside quotes is comment text, while the one right after the closing quote starts
  // a note. The colon needs no blanks around it.
  const std::string text = "# a note before the header\n\n" + Header +
                           "\t# indented note\r\n"
                           "frame 128 130 0 0 0 0 0 0:5\t\"#1\"#trailing note\r\n"
                           "   \n"
                           "skip 01 # two\n"
                           "skip 02";  // no newline at the end
  EXPECT_EQ(BuildDemo(text), Frame({}, "\x05" + Comment("#1")) + "\x01\x02");
  // The header alone is a complete text and builds an empty demo.
  EXPECT_EQ(BuildDemo(Header), "");
}

TEST(DemTextBuild, FaultsNameTheLineAndColumn) {
  struct Case {
    std::string text;
    int line, column;
    std::string message;
  };
  // 25 characters long, so an appended " : " puts the next item in column 29.
  const std::string frame = "frame 128 130 0 0 0 0 0 0";
  const std::string header = "expected the header line \"korvane-dem text 1\"";
  // Columns count from 1 and point at the start of the offending item: the opening quote of an
  // unterminated comment, the backslash of a bad escape. A missing field is reported just past the
  // line's end, so seven fields in 23 characters give column 24. Blank and note lines count as
  // lines.
  const Case cases[] = {
      {"", 1, 1, header},
      {"# only a note\n", 1, 1, header},
      {"frame 128\n", 1, 1, header},
      {"korvane-dem text 2\n", 1, 18, "unsupported version \"2\": korvane-dem reads version 1"},
      {"korvane-dem text 1 more\n", 1, 20, "unexpected text after the header line"},
      {Header + "frame 256 130 0 0 0 0 0 0\n", 2, 7, "expected a number from 0 to 255 for MARKER"},
      {Header + "frame 128 130 2147483648 0 0 0 0 0\n", 2, 15,
       "expected a number from -2147483648 to 2147483647 for X"},
      {Header + "frame 128 130 0 0 0 0 0 -1\n", 2, 25, "expected a number from 0 to 65535 for HEADING"},
      {Header + "frame 128 130 0 0 0 0 0\n", 2, 24, "expected a number from 0 to 65535 for HEADING"},
      {Header + "frame 128 130 0x10 0 0 0 0 0\n", 2, 15,
       "expected a number from -2147483648 to 2147483647 for X"},
      {Header + frame + " 5\n", 2, 27, "expected \":\" before the key codes and comment"},
      {Header + frame + " : 5 256\n", 2, 31, "expected a key code from 0 to 255 or a quoted comment"},
      {Header + frame + " : 5 roll\n", 2, 31, "expected a key code from 0 to 255 or a quoted comment"},
      {Header + frame + " : \"abc\n", 2, 29, "unterminated quoted comment: the closing \" is missing"},
      {Header + frame + " : \"a\\qb\"\n", 2, 31,
       "unknown escape: use \\\", \\\\ or \\x followed by two hexadecimal digits"},
      {Header + frame + " : \"a\\x4\"\n", 2, 31,
       "unknown escape: use \\\", \\\\ or \\x followed by two hexadecimal digits"},
      {Header + frame + " : \"a\tb\"\n", 2, 31,
       "a byte outside printable ASCII is written \\xNN in a quoted comment"},
      {Header + frame + " : \"\xc3\xa9\"\n", 2, 30,
       "a byte outside printable ASCII is written \\xNN in a quoted comment"},
      {Header + frame + " : unclosed 5\n", 2, 38, "expected a quoted comment after \"unclosed\""},
      {Header + "\n# note\n\nmode 8a 5\n", 5, 9, "expected a byte as two hexadecimal digits (00 to ff)"},
      {Header + "mode 8a 123\n", 2, 9, "expected a byte as two hexadecimal digits (00 to ff)"},
      {Header + "skip \"ab\"\n", 2, 6, "expected a byte as two hexadecimal digits (00 to ff)"},
      {Header + "Frame 128 130 0 0 0 0 0 0\n", 2, 1,
       "expected a line beginning with frame, mode, skip, short or rest"},
      {Header + "\r\n: 5\r\n", 3, 1, "expected a line beginning with frame, mode, skip, short or rest"},
  };
  for (const Case& c : cases) {
    try {
      BuildDemo(c.text);
      // Without this, a broken text that builds would pass unnoticed. It doesn't end the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "built: " << c.text;
    } catch (const TextError& error) {
      EXPECT_EQ(error.Line, c.line) << c.text;
      EXPECT_EQ(error.Column, c.column) << c.text;
      EXPECT_EQ(error.Message, c.message) << c.text;
    }
  }
}

// The example of docs/dem-text-format.md is what dump writes for its bytes.
TEST(DemTextBuild, TheDocumentedExampleIsADump) {
  const std::string doc =
      ReadBytes(std::filesystem::path(KORVANE_SOURCE_DIR) / "docs" / "dem-text-format.md");
  // Skips the three backticks and the newline. The first fence with nothing after its backticks is
  // taken, so the example has to stay the first such block in the document.
  const std::size_t start = doc.find("```\n") + 4;
  const std::string example = doc.substr(start, doc.find("```", start) - start);
  // Searching backwards from position 0 matches only at the very start. The assertion stops here
  // if some other block was picked up.
  ASSERT_EQ(example.rfind(Header, 0), 0u);
  const std::string bytes = BuildDemo(example);
  EXPECT_EQ(bytes.size(), 105u);
  // The reader accepts looser layouts than the dump writes, so the example must match the dump's
  // spacing exactly, down to the last newline.
  EXPECT_EQ(DumpDemo(bytes), example);
}

}  // namespace
}  // namespace korvane::test
