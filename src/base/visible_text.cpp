// Control characters and stray bytes written as visible escapes.
#include "base/visible_text.h"

#include <cstdint>

namespace korvane {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

std::string Hex(unsigned value, int digits) {
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += HexDigits[(value >> shift) & 0xF];
  return text;
}

// The escape of a byte: its C name where it has a short one, else its
// code in hex.
std::string Escape(unsigned code) {
  switch (code) {
    case 7: return "\\a";
    case 8: return "\\b";
    case 9: return "\\t";
    case 10: return "\\n";
    case 11: return "\\v";
    case 12: return "\\f";
    case 13: return "\\r";
    case 27: return "\\e";
    default: return "\\x" + Hex(code, 2);
  }
}

bool IsControl(unsigned code) { return code < 32 || (code >= 127 && code < 160); }

std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// The length of the well-formed UTF-8 sequence of more than one byte that
// starts at i (no overlong form, no surrogate, nothing past U+10FFFF), or
// 0; its code point goes to code.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, unsigned& code) {
  const unsigned lead = ByteAt(text, i);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned next = ByteAt(text, i + k);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    code = code << 6 | (next & 0x3F);
  }
  return length;
}

}  // namespace

std::string VisibleText(std::string_view text, TextCoding coding) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned byte = ByteAt(text, i);
    unsigned code = 0;
    const std::size_t length = coding == TextCoding::Utf8 && byte >= 0x80 ? Utf8Sequence(text, i, code) : 0;
    if (length > 0) {
      if (IsControl(code))
        out += "\\u" + Hex(code, 4);
      else
        out.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (byte == '\\')
      out += "\\\\";
    else if (IsControl(byte) || (byte >= 0x80 && coding == TextCoding::Utf8))
      out += Escape(byte);
    else
      out += static_cast<char>(byte);
    ++i;
  }
  return out;
}

}  // namespace korvane
