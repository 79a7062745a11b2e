// The coding of demo records: the 20-byte state block of a frame record,
// the variable part with its key series and embedded comment, and the pair
// probes that tell the kind of a mode record from the bytes that follow it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/frame_store.h"
#include "format/mode_kinds.h"
#include "format/record_layout.h"

namespace korvane {

// Decodes the state block (20 bytes from a frame's first byte) into the
// record's positions, angles and Seconds; FilePos is left alone.
void DecodeStateBlock(std::string_view block, FrameRecord& record);
// Encodes a record as its 20-byte state block: marker, 130, positions,
// angles in whole degrees.
std::string EncodeStateBlock(const FrameRecord& record);
// The same added to the end of a text, for a writer that builds its records
// in one text kept from record to record.
void AppendStateBlock(std::string& out, const FrameRecord& record);
// The two bytes of an angle: whole degrees taken modulo 360. A negative
// remainder (left by a short roll or spin) is written after adding 360.
std::uint16_t EncodeAngle(float degrees);

// Splits the bytes after the state block into key series and comment (as
// found, leading blanks not yet removed), into texts that are still empty:
// a load fills the frame store's own.
void SplitVariablePart(std::string_view bytes, std::string& keys, std::string& comment);
// A variable part split into texts of its own.
struct VariablePart {
  std::string keys;
  std::string comment;
};
inline void SplitVariablePart(std::string_view bytes, VariablePart& part) {
  SplitVariablePart(bytes, part.keys, part.comment);
}

// The kind a pair of bytes after a mode block of the given form gives
// (joint byte, direct or joint frame), or 0.
int ProbeKind(std::uint8_t first, std::uint8_t second, BlockForm form);

std::int32_t ReadLong(std::string_view bytes, std::size_t offset);
std::uint16_t ReadWord(std::string_view bytes, std::size_t offset);
void AppendLong(std::string& out, std::int32_t value);
void AppendWord(std::string& out, std::uint16_t value);

}  // namespace korvane
