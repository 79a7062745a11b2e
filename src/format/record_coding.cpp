// Frame record decoding and encoding, and the mode pair probes.
#include "format/record_coding.h"

#include <algorithm>

#include "base/numbers.h"

namespace korvane {
namespace {

float DecodeAngle(std::uint16_t word) { return static_cast<float>(word / 65536.0 * 360.0); }

// Numbers of a demo file stand lowest byte first.
void PutLong(char* at, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutWord(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

}  // namespace

std::int32_t ReadLong(std::string_view bytes, std::size_t offset) {
  // Spelled out byte by byte, so that the compiler reads the four at once.
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i]));
  };
  return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

std::uint16_t ReadWord(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                    (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

void AppendLong(std::string& out, std::int32_t value) {
  char bytes[4];
  PutLong(bytes, value);
  out.append(bytes, sizeof bytes);
}

void AppendWord(std::string& out, std::uint16_t value) {
  char bytes[2];
  PutWord(bytes, value);
  out.append(bytes, sizeof bytes);
}

void DecodeStateBlock(std::string_view block, FrameRecord& record) {
  record.Seconds = static_cast<std::uint8_t>(block[StateBlock::Marker]) == FiveSecondMarker ? 5 : 1;
  record.PosX = static_cast<float>(ReadLong(block, StateBlock::PosX) / 65536.0 + 16384.0);
  record.PosY = static_cast<float>(ReadLong(block, StateBlock::PosY) * 830.0 / 65536.0);
  record.PosZ = static_cast<float>(ReadLong(block, StateBlock::PosZ) / 65536.0 + 16384.0);
  record.Pitch = DecodeAngle(ReadWord(block, StateBlock::Pitch));
  record.Bank = DecodeAngle(ReadWord(block, StateBlock::Bank));
  record.Heading = DecodeAngle(ReadWord(block, StateBlock::Heading));
}

std::uint16_t EncodeAngle(float degrees) {
  std::int32_t d = Mod(RoundToLong(degrees), 360);
  if (d < 0) d += 360;
  return static_cast<std::uint16_t>(RoundHalfEven(d * 65536.0 / 360.0));
}

std::string EncodeStateBlock(const FrameRecord& record) {
  std::string out;
  AppendStateBlock(out, record);
  return out;
}

void AppendStateBlock(std::string& out, const FrameRecord& record) {
  // The block is put together in place and added in one piece.
  char block[StateBlock::Size];
  block[StateBlock::Marker] = static_cast<char>(record.Seconds == 5 ? FiveSecondMarker : OneSecondMarker);
  block[StateBlock::Second] = static_cast<char>(SecondMarker);
  // A position beyond the file's 32-bit range (a float near its top can
  // round past it, a translation can push it there) is written as the
  // largest value of its sign, so a save never stops half-way.
  PutLong(block + StateBlock::PosX, SaturatedLong((static_cast<double>(record.PosX) - 16384.0) * 65536.0));
  PutLong(block + StateBlock::PosY, SaturatedLong(static_cast<double>(record.PosY) * 65536.0 / 830.0));
  PutLong(block + StateBlock::PosZ, SaturatedLong((static_cast<double>(record.PosZ) - 16384.0) * 65536.0));
  PutWord(block + StateBlock::Pitch, EncodeAngle(record.Pitch));
  PutWord(block + StateBlock::Bank, EncodeAngle(record.Bank));
  PutWord(block + StateBlock::Heading, EncodeAngle(record.Heading));
  out.append(block, sizeof block);
}

void SplitVariablePart(std::string_view bytes, std::string& keys, std::string& comment) {
  constexpr char Opens = static_cast<char>(CommentStart);
  constexpr char Ends = static_cast<char>(CommentEnd);
  // Run by run: key codes up to a comment's start, the comment up to its end
  // or to another start, which begins the comment anew. Key codes can run
  // to a hundred bytes and more, searched with memchr; a comment is a few
  // characters, looked through in place.
  bool inComment = false;
  for (;;) {
    if (!inComment) {
      const std::size_t stop = bytes.find(Opens);
      keys.append(bytes.substr(0, stop));
      if (stop == std::string_view::npos) return;
      bytes.remove_prefix(stop + 1);
      inComment = true;
    } else {
      std::size_t stop = 0;
      while (stop < bytes.size() && bytes[stop] != Opens && bytes[stop] != Ends) ++stop;
      comment.assign(bytes.substr(0, stop));
      if (stop == bytes.size()) return;
      inComment = bytes[stop] == Opens;
      bytes.remove_prefix(stop + 1);
    }
  }
}

int ProbeKind(std::uint8_t first, std::uint8_t second, BlockForm form) {
  if (first == JointMarker && IsFrameMarker(second)) return ModeKind(form, Attachment::JointByte);
  if (IsFramePair(first, second)) return ModeKind(form, Attachment::Direct);
  if (first == JointMarker && second == SecondMarker) return ModeKind(form, Attachment::JointFrame);
  return 0;
}

}  // namespace korvane
