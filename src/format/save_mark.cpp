// The two variants of the save mark and their recognition.
#include "format/save_mark.h"

#include <array>

#include "format/record_layout.h"

namespace korvane {
namespace {

using Triple = std::array<std::uint8_t, 3>;

// The plain variant is the three low nibbles of the base; the motion
// variant their complement, so that no triple is both.
Triple MarkTriple(std::int16_t markBase, bool motion) {
  Triple t{};
  for (int i = 0; i < 3; ++i) {
    auto nibble = static_cast<std::uint8_t>((markBase >> (4 * i)) & 0xF);
    t[i] = motion ? static_cast<std::uint8_t>(nibble ^ 0xF) : nibble;
  }
  return t;
}

constexpr std::array<std::size_t, 3> MarkOffsets{StateBlock::Pitch, StateBlock::Bank, StateBlock::Heading};

}  // namespace

void PutSaveMark(std::string& record, std::int16_t markBase, SaveMark variant) {
  const Triple t = MarkTriple(markBase, variant == SaveMark::Motion);
  for (int i = 0; i < 3; ++i) {
    auto& byte = reinterpret_cast<unsigned char&>(record[MarkOffsets[i]]);
    byte = static_cast<unsigned char>((byte & 0xF0) | t[i]);
  }
}

SaveMark RecogniseSaveMark(std::string_view record, std::int16_t markBase) {
  Triple found{};
  for (int i = 0; i < 3; ++i) found[i] = static_cast<std::uint8_t>(record[MarkOffsets[i]]) & 0xF;
  if (found == MarkTriple(markBase, true)) return SaveMark::Motion;
  if (found == MarkTriple(markBase, false)) return SaveMark::Plain;
  return SaveMark::None;
}

char StatusSign(const FrameStore& store) {
  const double lead = store.MotionMarkCount - store.PlainMarkCount;
  return lead > 0.09 * store.FrameCount ? '+' : '-';
}

}  // namespace korvane
