// Demo fixture bytes.
#include "support/demo_builder.h"

#include "format/record_coding.h"

namespace korvane::test {
namespace {

// Emits the low byte first by shifting, so the result is the same whatever the host's byte order:
// 65536 in 4 bytes becomes 0, 0, 1, 0. At most 4 bytes may be asked for, as a shift by 32 is
// undefined.
void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string Comment(std::string_view text) {
  return static_cast<char>(CommentStart) + std::string(text) + static_cast<char>(CommentEnd);
}

std::string Frame(const RawFrame& raw, std::string_view variablePart) {
  std::string out{static_cast<char>(raw.marker), static_cast<char>(raw.second)};
  // The cast keeps the two's complement bits, so -5 is written as 251, 255, 255, 255.
  for (std::int32_t v : {raw.x, raw.y, raw.z}) AppendLittleEndian(out, static_cast<std::uint32_t>(v), 4);
  for (std::uint16_t w : {raw.pitch, raw.bank, raw.heading}) AppendLittleEndian(out, w, 2);
  return out + std::string(variablePart);
}

std::string EncodedFrame(const FrameRecord& record, std::string_view variablePart) {
  return EncodeStateBlock(record) + std::string(variablePart);
}

std::string Frames(int count, std::string_view variablePart) {
  std::string out;
  // Each x is one more in its upper 16 bits; the product overflows an int from frame 32768 on.
  for (int i = 1; i <= count; ++i) out += Frame({.x = i * 65536}, variablePart);
  return out;
}

std::string ModeRecord(ModeSize size, Joint joint, std::uint8_t fill) {
  // The size constants count the marker byte, which is added separately: 519 leaves a body of 518.
  const int body = (size == ModeSize::Short ? ShortModeSize : LongModeSize) - 1;
  std::string out = static_cast<char>(ModeMarker) + std::string(static_cast<std::size_t>(body), static_cast<char>(fill));
  if (joint == Joint::Byte) out += static_cast<char>(JointMarker);
  return out;
}

std::string Demo(std::initializer_list<std::string_view> records) {
  std::string out;
  // Copying here lets callers pass temporaries, which live until the full call expression ends.
  for (std::string_view record : records) out += record;
  return out;
}

DemoScan ScanOf(const std::string& bytes) { return ScanDemo(DemoOf(bytes)); }

DemoFile DemoOf(const std::string& bytes) { return DemoFile{Bytes(bytes), static_cast<std::int64_t>(bytes.size())}; }

}  // namespace korvane::test
