// The text form's round trip: build(dump(x)) is x for the sample demos,
// for modes of every kind and joint form, for every cut of a small demo,
// for damaged demos and for arbitrary bytes; and the lines a dump shows
// for the loader's key codes, comments and passed-over bytes.
#include <gtest/gtest.h>

#include <random>

#include "demtool/text_form.h"
#include "format/demo_scan.h"
#include "format/record_coding.h"
#include "support/damage.h"
#include "support/demtool_fixtures.h"

namespace korvane::test {
namespace {

// The bytes back from the dump; a dump that build refuses fails the test.
std::string RoundTrip(const std::string& bytes) {
  // A TextError is recorded with ADD_FAILURE, which does not stop the test, and an empty string is
  // returned. The callers' ASSERT_EQ then stops at that input as well, unless the input was itself
  // empty. In that case only the recorded failure tells.
  try {
    return BuildDemo(DumpDemo(bytes));
  } catch (const TextError& error) {
    ADD_FAILURE() << "line " << error.Line << ":" << error.Column << ": " << error.Message;
    return {};
  }
}

// Without the check for an empty list, the loop would pass having compared nothing.
TEST(DemTextRoundTrip, EverySampleDemoComesBackAsFramesAndModes) {
  const auto demos = SampleDemos();
  ASSERT_FALSE(demos.empty());
  for (const auto& [name, bytes] : demos) {
    const std::string text = DumpDemo(bytes);
    EXPECT_EQ(BuildDemo(text), bytes) << name;
    // The keywords skip, short and rest would mean that the dump found bytes the loader passes
    // over or never reads as whole frames, so a sample must show none of them.
    for (const std::string& keyword : Shape(text))
      EXPECT_TRUE(keyword == "frame" || keyword == "mode") << name;
  }
}

TEST(DemTextRoundTrip, ModesOfEveryKindBeforeBetweenAndAfterFrames) {
  struct Form {
    ModeSize size;
    Joint joint;
    bool nextFrom139;
    int kind;
  };
  // The tens digit of a kind follows the size, 3 for Short and 4 for Long. The last digit is 1 for
  // a joint byte, 2 when the next frame begins with 139, and 0 otherwise. A Long mode without a
  // joint before a frame from 139 is therefore 42.
  const Form forms[] = {{ModeSize::Short, Joint::None, false, 30}, {ModeSize::Short, Joint::Byte, false, 31},
                        {ModeSize::Short, Joint::None, true, 32},  {ModeSize::Long, Joint::None, false, 40},
                        {ModeSize::Long, Joint::Byte, false, 41},  {ModeSize::Long, Joint::None, true, 42}};
  const std::string keys = "\x05\x06";
  for (const Form& form : forms) {
    const std::string mode = ModeRecord(form.size, form.joint);
    const std::string next = Frame({.marker = static_cast<std::uint8_t>(form.nextFrom139 ? 139 : 128)}, keys);
    std::vector<std::string> demos = {Demo({mode, next, Frames(2)}),
                                      Demo({Frames(2), mode, next, Frames(1)})};
    // A mode at the end has no frame after it whose first byte could be 139, so the kinds ending
    // in 2 are left out of this layout.
    if (!form.nextFrom139) demos.push_back(Demo({Frames(2), Frame({}, keys), mode}));
    for (const std::string& demo : demos) {
      const std::string text = DumpDemo(demo);
      EXPECT_EQ(BuildDemo(text), demo) << form.kind;
      // The kind is looked for in the dump as well, because a mode written under the wrong kind
      // could still build back to the same bytes.
      EXPECT_NE(text.find(": kind " + std::to_string(form.kind) + " before frame"), std::string::npos)
          << form.kind << "\n"
          << text;
    }
  }
}

TEST(DemTextRoundTrip, EveryCutOfASmallDemo) {
  const std::string demo = SmallDemo();
  // Both ends count: length 0 is the empty file and the last length is the whole demo.
  for (std::size_t length = 0; length <= demo.size(); ++length) {
    const std::string cut = Truncated(demo, length);
    ASSERT_EQ(RoundTrip(cut), cut) << "cut at " << length;
  }
}

// Bytes set to random or telling values, bits flipped and telling bytes
// inserted, a few at a time.
TEST(DemTextRoundTrip, DamagedDemos) {
  // The seed is fixed and the numbers are taken with % straight from the generator, whose sequence
  // the standard defines. A failing round therefore comes back the same on the next run. Adding or
  // dropping a call to random() changes all the damage that follows it.
  std::mt19937 random(20240611);
  const std::string demos[] = {SmallDemo(), SampleDemos().front().second};
  for (const std::string& demo : demos) {
    for (int round = 0; round < 150; ++round) {
      std::string damaged = demo;
      // Between 1 and 8 faults.
      const int faults = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < faults; ++i) {
        // The size is read again for each fault, since an insertion makes the demo one byte longer
        // and the new byte may be hit too.
        const std::size_t at = random() % damaged.size();
        const std::uint8_t telling = TellingBytes[random() % TellingBytes.size()];
        // The round chooses the kind of damage, so the faults of one round are all alike. Rounds 0
        // to 149 give 38 rounds each to cases 0 and 1, and 37 each to the other two.
        switch (round % 4) {
          case 0: damaged = WithByteSet(damaged, at, static_cast<std::uint8_t>(random() % 256)); break;
          case 1: damaged = WithByteSet(damaged, at, telling); break;
          case 2: damaged = WithBitFlipped(damaged, at, static_cast<int>(random() % 8)); break;
          default: damaged = WithInserted(damaged, at, std::string(1, static_cast<char>(telling)));
        }
      }
      ASSERT_EQ(RoundTrip(damaged), damaged) << "round " << round;
    }
  }
}

TEST(DemTextRoundTrip, ArbitraryBytes) {
  std::mt19937 random(7);
  std::vector<std::string> inputs = {"", Frames(2001), std::string(300, '\x80'), std::string(600, '\x8a')};
  // One input for each single byte value, 0 to 255.
  for (int byte = 0; byte < 256; ++byte) inputs.emplace_back(1, static_cast<char>(byte));
  // The length 10 is needed because the first byte is 0, which would otherwise end the string at
  // once. The last two bytes are the quote and the backslash, which the text form has to escape
  // inside a comment.
  const std::string alphabet("\x00\x05\x80\x81\x82\x84\x8a\x8b\x22\x5c", 10);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 1200, '\0');
    // Odd inputs draw from the alphabet, which makes markers and comment bytes meet often; even
    // ones draw from all 256 values. Lengths run from 0 to 1199.
    for (char& c : bytes)
      c = static_cast<char>(i % 2 ? alphabet[random() % alphabet.size()] : random() % 256);
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) ASSERT_EQ(RoundTrip(bytes), bytes) << bytes.size() << " bytes";
}

// The frame line of a first frame with the variable part given, followed
// by a frame of 20 bytes.
TEST(DemTextDump, KeyCodesAndCommentsInFileOrder) {
  struct Case {
    std::string part;
    std::string items;
  };
  // The first part gives its length because of the 0 inside it. Where a letter such as a follows
  // \x84, the literal is split: a is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {std::string("\x05\x00\x06", 3), " : 5 0 6"},            // a 0 in key mode is a key code
      {"\x05" + Comment("  hi") + "\x07", " : 5 \"  hi\" 7"},  // blanks kept as stored
      {"\x84"
       "ab" +
           Comment("cd"),
       " : unclosed \"ab\" \"cd\""},  // a second 132 restarts the comment
      {"\x09\x84"
       "ab",
       " : 9 unclosed \"ab\""},                                        // the next frame ends it
      {Comment("a\"b\\c#d\t\xe9"), " : \"a\\\"b\\\\c#d\\x09\\xe9\""},  // escapes; # inside quotes
      {Comment(""), " : \"\""},
      {"", "  #"},  // no variable part: no colon
  };
  for (const Case& c : cases) {
    // The second frame gives the variable part something to end at, so an unclosed comment stops
    // there and not at the end of the file.
    const std::string demo = Frame({}, c.part) + Frame();
    const std::string text = DumpDemo(demo);
    // The fixed start of the line is 25 characters: "frame", two numbers of three digits and six
    // zeros, each with a blank before it. Only as many characters as the case names are compared,
    // so the remark after them is free to change.
    EXPECT_EQ(LineStarting(text, "frame 128 130 0 0 0 0 0 0").substr(25, c.items.size()), c.items) << text;
    EXPECT_EQ(BuildDemo(text), demo);
  }
}

TEST(DemTextDump, StateBlockAsStoredIntegersWithDecodedValues) {
  // A file without a marker pair: its first byte starts the only frame.
  const std::string text = DumpDemo(Frame({.marker = 129,
                                           .second = 131,
                                           .x = -65536,
                                           .y = 65536,
                                           .z = INT32_MIN,
                                           .pitch = 16384,
                                           .bank = 65535,
                                           .heading = 1}));
  // Angles are stored in 65536ths of a turn: 16384 is 90 degrees, 65535 is 359.9945 and 1 is
  // .005493164. INT32_MIN checks that the lowest stored value keeps its sign and digits. Positions
  // in the file count from 1.
  EXPECT_EQ(
      LineStarting(text, "frame"),
      "frame 129 131 -65536 65536 -2147483648 16384 65535 1  # frame 1 at 1: 5 s, PosX 16383 PosY 830 "
      "PosZ -16384, Pitch 90 Bank 359.9945 Heading .005493164; LOAD MODULE: error code - 3; last frame, "
      "the file ends before its closing 0");
}

// What a dump shows of bytes that are not frames the loader reads whole.
TEST(DemTextDump, BytesTheLoaderPassesOverOrNeverReaches) {
  struct Case {
    const char* what;
    std::string demo;
    std::vector<std::string> shape;
  };
  // Shape names a run of like lines once: 2001 frames give "frame" and then "rest" for what
  // follows frame 2000.
  const Case cases[] = {
      {"junk before the first frame", "xyz" + Frames(2), {"skip", "frame"}},
      {"a frame from 139 after a leading kind-32 mode",
       Demo({ModeRecord(ModeSize::Short), Frame({.marker = 139}), Frames(1)}),
       {"mode", "skip", "frame"}},
      {"key codes after the last frame's comment", Frame({}, Comment("end") + "\x07\x08"), {"frame", "skip"}},
      {"a last frame cut inside its state block",
       Frames(1) + std::string("\x80\x82\x01", 3),
       {"frame", "short"}},
      {"a frame with no record after it", Frame({}, std::string(120, '\x05')), {"frame", "rest"}},
      {"a pass at a byte that starts no record",
       Frames(1) + "\x8a" + std::string(600, '\x01'),
       {"frame", "rest"}},
      {"a file of only a mode", ModeRecord(ModeSize::Short), {"mode"}},
      {"frame 2001", Frames(2001), {"frame", "rest"}},
  };
  for (const Case& c : cases) {
    const std::string text = DumpDemo(c.demo);
    EXPECT_EQ(Shape(text), c.shape) << c.what << "\n" << text;
    EXPECT_EQ(BuildDemo(text), c.demo) << c.what;
  }
  // Passed-over bytes are written in hex, so x, y and z become 78 79 7a.
  EXPECT_EQ(LineStarting(DumpDemo("xyz" + Frames(1)), "skip"), "skip 78 79 7a");
  // A refusal by the editor is only a remark in the dump; the same file builds back unchanged in
  // the table above.
  EXPECT_NE(DumpDemo(ModeRecord(ModeSize::Short))
                .find("the editor refuses the file at position 520: " + LoadMessage(2)),
            std::string::npos);
}

TEST(DemTextBuild, AnEditedTextBuildsTheEditedDemo) {
  const std::string demo = SmallDemo();
  std::string text = DumpDemo(demo);
  const std::string from = "\"  roll(left)\" 7";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"roll(right)\" 7 8");
  const std::string edited = BuildDemo(text);
  std::string expected = demo;
  const std::string old = Comment("  roll(left)") + "\x07";
  // The expected demo is made by replacing bytes directly, without the text form, so an error
  // shared by dump and build cannot hide here.
  expected.replace(expected.find(old), old.size(), Comment("roll(right)") + "\x07\x08");
  EXPECT_EQ(edited, expected);
  const DemoScan scan = ScanOf(edited);
  // Passes[0] is read below, so an empty scan has to end the test here.
  ASSERT_GE(scan.Passes.size(), 1u);
  const Bytes bytes(edited);
  VariablePart part;
  // The edited demo is also read by way of the scan. The key codes 5 and 6, which the edit did not
  // touch, come out in one string with the 7 and the added 8, apart from the comment.
  SplitVariablePart(VariablePartOf(bytes, scan.Passes[0]), part);
  EXPECT_EQ(part.comment, "roll(right)");
  EXPECT_EQ(part.keys, "\x05\x06\x07\x08");
}

}  // namespace
}  // namespace korvane::test
