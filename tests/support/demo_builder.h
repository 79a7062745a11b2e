// Byte builders for demo fixtures: frame records from raw values or from
// decoded fields, with a variable part of key codes and an embedded
// comment; mode records of either size with their joint form; whole demos.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "format/demo_scan.h"
#include "format/frame_store.h"

namespace korvane::test {

// The state block of a frame record as it stands in the file.
struct RawFrame {
  std::uint8_t marker = 128;  // 128, 129 or 139
  std::uint8_t second = 130;
  std::int32_t x = 0, y = 0, z = 0;
  std::uint16_t pitch = 0, bank = 0, heading = 0;
};

// A comment as it stands in a variable part: 132, the text, 0.
std::string Comment(std::string_view text);

// A frame record: the state block, then the variable part as given (key
// codes, with a Comment anywhere among them).
std::string Frame(const RawFrame& raw = {}, std::string_view variablePart = {});
// A frame record whose state block is encoded from decoded fields.
std::string EncodedFrame(const FrameRecord& record, std::string_view variablePart = {});
// Frame records with PosX 16385, 16386, ... and the same variable part.
std::string Frames(int count, std::string_view variablePart = {});

enum class ModeSize { Short, Long };  // blocks of 519 and 527 bytes
enum class Joint { None, Byte };      // Byte: a single 139 follows the block

// A mode record: 138 and a body of 518 or 526 bytes of the fill, then the
// joint byte when asked. A frame that begins with 139 after it gives the
// third form (kind 32 or 42).
std::string ModeRecord(ModeSize size, Joint joint = Joint::None, std::uint8_t fill = 0x55);

// A demo: the records one after the other.
std::string Demo(std::initializer_list<std::string_view> records);

// The loader's scan of a demo's bytes.
DemoScan ScanOf(const std::string& bytes);
// The bytes as a demo file that a load reads whole.
DemoFile DemoOf(const std::string& bytes);

}  // namespace korvane::test
