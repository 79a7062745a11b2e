// The two variants of the save mark and their recognition.
#include "format/save_mark.h"

#include <array>

#include "format/record_layout.h"

namespace korvane {
namespace {

// The three 4-bit values of a variant as one number, the first lowest.
// The plain variant is the three low nibbles of the base; the motion
// variant their complement, so that no triple is both.
int MarkNibbles(std::int16_t markBase, bool motion) {
  const int plain = markBase & 0xFFF;
  return motion ? plain ^ 0xFFF : plain;
}

constexpr std::array<std::size_t, 3> MarkOffsets{StateBlock::Pitch, StateBlock::Bank, StateBlock::Heading};

}  // namespace

void PutSaveMark(std::string& record, std::int16_t markBase, SaveMark variant) {
  const int nibbles = MarkNibbles(markBase, variant == SaveMark::Motion);
  for (int i = 0; i < 3; ++i) {
    auto& byte = reinterpret_cast<unsigned char&>(record[MarkOffsets[i]]);
    byte = static_cast<unsigned char>((byte & 0xF0) | ((nibbles >> (4 * i)) & 0xF));
  }
}

SaveMark RecogniseSaveMark(std::string_view record, std::int16_t markBase) {
  // The three values read one by one, as the loader asks for every frame.
  const auto value = [&](std::size_t offset) { return static_cast<std::uint8_t>(record[offset]) & 0xF; };
  const int found = value(StateBlock::Pitch) | value(StateBlock::Bank) << 4 | value(StateBlock::Heading) << 8;
  if (found == MarkNibbles(markBase, true)) return SaveMark::Motion;
  if (found == MarkNibbles(markBase, false)) return SaveMark::Plain;
  return SaveMark::None;
}

char StatusSign(int frames, int plainMarks, int motionMarks) {
  const double lead = motionMarks - plainMarks;
  return lead > 0.09 * frames ? '+' : '-';
}

}  // namespace korvane
