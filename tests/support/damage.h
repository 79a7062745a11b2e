// Named damage of a demo's bytes for the tests that feed broken files: cut
// short, a byte set, a bit flipped, bytes inserted; and the marker bytes
// that make the most telling random damage.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::test {

// The bytes 0, 128, 129, 130, 132, 138 and 139, which tell the loader what
// a record is and where a comment starts and ends.
inline constexpr std::array<std::uint8_t, 7> TellingBytes{0, 128, 129, 130, 132, 138, 139};

// The first length bytes.
inline std::string Truncated(std::string_view bytes, std::size_t length) {
  return std::string(bytes.substr(0, length));
}

// The byte at a 0-based offset set to a value.
inline std::string WithByteSet(std::string bytes, std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = static_cast<char>(value);
  return bytes;
}

// One bit (0 to 7) of the byte at a 0-based offset flipped.
inline std::string WithBitFlipped(std::string bytes, std::size_t offset, int bit) {
  bytes.at(offset) = static_cast<char>(static_cast<std::uint8_t>(bytes.at(offset)) ^ (1u << bit));
  return bytes;
}

// Bytes inserted before a 0-based offset (the length appends them).
inline std::string WithInserted(std::string bytes, std::size_t offset, std::string_view inserted) {
  bytes.insert(offset, inserted);
  return bytes;
}

}  // namespace korvane::test
