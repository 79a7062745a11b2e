// The mode update of panel copies and the state carried between mode blocks.
#include "format/mode_update.h"

#include "support/frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace korvane {
namespace {

// A 528-byte block in which every byte not written by the update tells its
// position, so that a change anywhere else shows.
std::string PatternBlock() {
  std::string block(528, '\0');
  // Neighbouring bytes differ by 7 and a value returns only after 256 positions, so a byte written
  // one place off is seen.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7 + 3) % 256);
  block[0] = static_cast<char>(138);
  return block;
}

// Counted from 1, as in the expected maps; the index into the block is one less.
const std::vector<int> UpdatedPositions{62, 63, 64, 192, 220, 221, 222, 337, 338, 480, 481, 513, 514, 515};

std::string Keys(std::initializer_list<int> codes) {
  std::string keys;
  for (int c : codes) keys += static_cast<char>(c);
  return keys;
}

struct UpdateCase {
  const char* name;
  int previousFrame;  // the frame of the mode block processed before; 0 when there is none
  int frame;
  int kind;
  // Needs as many entries as keys, because one loop over the seconds reads both.
  std::vector<int> seconds;        // of frames 1, 2, ...
  std::vector<std::string> keys;   // of frames 1, 2, ...
  ModeCarry carry;
  std::map<int, int> expected;     // position -> byte
};

// The default level of 1000 leaves room for one step of 512 down, to 488, and for several up, so
// the clamps at 0 and 16383 show only in cases that aim at them.
ModeCarry Carry(std::int32_t clock, std::int16_t level = 1000) {
  ModeCarry carry;
  carry.Clock = clock;
  carry.Level480 = level;
  return carry;
}

// The carried flags are plain booleans, but the block stores a set one as 1 at position 192 and as
// 255 at 514 and 515.
ModeCarry WithToggles(bool t192, bool t514, bool t515) {
  ModeCarry carry = Carry(0);
  carry.Toggle192 = t192;
  carry.Toggle514 = t514;
  carry.Toggle515 = t515;
  return carry;
}

ModeCarry WithCycle(std::uint8_t cycle) {
  ModeCarry carry = Carry(0);
  carry.Cycle64 = cycle;
  return carry;
}

ModeCarry WithSetting(std::uint8_t setting) {
  ModeCarry carry = Carry(0);
  carry.Setting513 = setting;
  return carry;
}

const std::string I = Keys({73});  // the key that raises the level by 512

// The clock adds the seconds of the frames from the previous mode's frame up to the current one,
// both included, while the keys stop two frames before the current one. In the first case frames 1
// to 4 add 4 seconds to 10:00:00, and the 73s of frames 1 and 2 give 1000 + 2 * 512 = 2024. The
// level is stored low byte first. A 70 makes the next 73 lose its effect, and other keys between
// them still work: 70, 66, 73 gives 1000 - 512 = 488.
const std::vector<UpdateCase> UpdateCases{
    {"clock runs over frames 1 to 4, keys of frames 1 and 2 replayed", 1, 4, 241, {1, 1, 1, 1}, {I, I, I, I},
     Carry(10 * 3600), {{220, 10}, {221, 0}, {222, 4}, {480, 2024 & 0xFF}, {481, 2024 >> 8}}},
    {"keys from the frame before the previous mode", 3, 5, 241, {1, 1, 1, 1, 1}, {I, I, I, I, I}, Carry(0),
     {{222, 3}, {480, 2024 & 0xFF}, {481, 2024 >> 8}}},
    {"clock wraps past midnight", 1, 1, 241, {5}, {""}, Carry(23 * 3600 + 59 * 60 + 58),
     {{220, 0}, {221, 0}, {222, 3}}},
    {"five-second frames count five", 2, 3, 241, {1, 5, 5}, {"", "", ""}, Carry(0), {{222, 10}}},
    {"prefix swallows the 73", 1, 3, 241, {1, 1, 1}, {Keys({70, 73}), "", ""}, Carry(0),
     {{480, 1000 & 0xFF}, {481, 1000 >> 8}}},
    {"a second 70 keeps the prefix", 1, 3, 241, {1, 1, 1}, {Keys({70, 70, 73}), "", ""}, Carry(0),
     {{480, 1000 & 0xFF}, {481, 1000 >> 8}}},
    {"prefix held over 66 until 73 clears it", 1, 3, 241, {1, 1, 1}, {Keys({70, 66, 73}), "", ""}, Carry(0),
     {{480, 488 & 0xFF}, {481, 488 >> 8}}},
    {"73 after the cleared prefix raises again", 1, 3, 241, {1, 1, 1}, {Keys({70, 66, 73, 73}), "", ""}, Carry(0),
     {{480, 1000 & 0xFF}, {481, 1000 >> 8}}},
    {"62 clamps at 16383", 1, 3, 241, {1, 1, 1}, {Keys({62}), "", ""}, Carry(0, 16000), {{480, 0xFF}, {481, 0x3F}}},
    {"60 sets the top, clamped", 1, 3, 241, {1, 1, 1}, {Keys({60}), "", ""}, Carry(0), {{480, 0xFF}, {481, 0x3F}}},
    {"66 clamps at 0", 1, 3, 241, {1, 1, 1}, {Keys({66}), "", ""}, Carry(0, 100), {{480, 0}, {481, 0}}},
    {"81 lowers, 68 zeroes", 1, 4, 241, {1, 1, 1, 1}, {Keys({81}), Keys({62, 68, 81, 73}), "", ""}, Carry(0),
     {{480, 512 & 0xFF}, {481, 512 >> 8}}},
    {"no keys keep the carried level", 1, 2, 241, {1, 1}, {I, I}, Carry(0, -5), {{480, 0xFB}, {481, 0xFF}}},
    {"31 five times is one step", 1, 3, 241, {1, 1, 1}, {Keys({31, 31, 31, 31, 31}), "", ""}, WithCycle(3),
     {{64, 0}}},
    {"settings", 1, 3, 241, {1, 1, 1}, {Keys({63, 59, 67}), "", ""}, WithSetting(7), {{513, 128}}},
    {"settings kept without their keys", 1, 3, 241, {1, 1, 1}, {Keys({73}), "", ""}, WithSetting(7), {{513, 7}}},
    {"odd flips turn the toggles over", 1, 3, 241, {1, 1, 1}, {Keys({34, 38, 16}), "", ""},
     WithToggles(true, false, true), {{192, 0}, {514, 255}, {515, 0}}},
    {"even flips keep them", 1, 3, 241, {1, 1, 1}, {Keys({34, 34, 16, 16}), "", ""}, WithToggles(true, true, false),
     {{192, 1}, {514, 255}, {515, 0}}},
    {"panel on pairs", 1, 2, 241, {1, 1}, {"", ""}, Carry(0), {{62, 3}, {63, 12}, {337, 125}, {338, 13}}},
    {"panel off pairs", 1, 2, 141, {1, 1}, {"", ""}, Carry(0), {{62, 140}, {63, 22}, {337, 254}, {338, 23}}},
    {"element 1 as panel entry: ranges start at frame 1", 0, 3, 241, {1, 1, 5}, {I, I, I}, Carry(0),
     {{222, 7}, {480, 1512 & 0xFF}, {481, 1512 >> 8}}},
};

TEST(ModeUpdate, CasesOfClockKeysAndPanels) {
  for (const UpdateCase& c : UpdateCases) {
    SCOPED_TRACE(c.name);
    FrameStore store;
    test::StartStore(store);
    // Frames are numbered in the order they are taken, so entry k of the lists becomes frame k +
    // 1.
    for (std::size_t k = 0; k < c.seconds.size(); ++k) {
      FrameRecord record;
      record.Seconds = static_cast<std::int16_t>(c.seconds[k]);
      test::TakeFrame(store, "", c.keys[k], record);
    }
    const ModeEntry entry{static_cast<std::int16_t>(c.kind), static_cast<std::int16_t>(c.frame), 528, 1};
    ModeCarry carry = c.carry;
    // The carry helpers leave the frame unset; it is filled in on a copy because the table is
    // constant.
    carry.Frame = static_cast<std::int16_t>(c.previousFrame);

    const std::string original = PatternBlock();
    std::string block = original;
    ModeUpdate(store, entry, carry, block);
    // Has to stop the test on a mismatch, since the loops below index both strings up to this
    // size.
    ASSERT_EQ(block.size(), original.size());
    for (const auto& [position, value] : c.expected)
      EXPECT_EQ(static_cast<std::uint8_t>(block[position - 1]), value) << "position " << position;
    // Checks the bytes outside the update's own positions. One of those positions that a case
    // leaves out of its expected map is compared by neither loop.
    for (int position = 1; position <= static_cast<int>(block.size()); ++position) {
      if (std::find(UpdatedPositions.begin(), UpdatedPositions.end(), position) != UpdatedPositions.end()) continue;
      EXPECT_EQ(block[position - 1], original[position - 1]) << "position " << position;
    }
  }
}

// Reads back the positions the update writes, with indexes one below them: 219 to 221 hold 1, 2,
// 3, which is 3600 + 120 + 3 = 3723 seconds. The level bytes FE, FF are a signed 16-bit -2, low
// byte first. Both 1 and 255 count as a set toggle.
TEST(ModeCarry, TakenFromTheBlock) {
  // A short block's 519 bytes are enough, as the last position read is 515.
  std::string block(519, '\0');
  block[219] = 1, block[220] = 2, block[221] = 3;
  block[479] = static_cast<char>(0xFE), block[480] = static_cast<char>(0xFF);
  block[512] = 96;
  block[191] = 1, block[513] = 0, block[514] = static_cast<char>(255);
  block[63] = 2;
  const ModeCarry carry = TakeModeCarry(block, 7);
  EXPECT_EQ(carry.Frame, 7);
  EXPECT_EQ(carry.Clock, 3723);
  EXPECT_EQ(carry.Level480, -2);
  EXPECT_EQ(carry.Setting513, 96);
  EXPECT_TRUE(carry.Toggle192);
  EXPECT_FALSE(carry.Toggle514);
  EXPECT_TRUE(carry.Toggle515);
  EXPECT_EQ(carry.Cycle64, 2);
}

}  // namespace
}  // namespace korvane
