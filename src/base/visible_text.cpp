// Control characters and stray bytes written as visible escapes.
#include "base/visible_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace korvane {
namespace {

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
    default: return "\\x" + HexText(code, 2);
  }
}

bool IsControl(unsigned code) { return code < 32 || (code >= 127 && code < 160); }

std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

}  // namespace

std::string VisibleText(std::string_view text, TextCoding coding) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned byte = ByteAt(text, i);
    const auto [code, length] =
        coding == TextCoding::Utf8 && byte >= 0x80 ? Utf8At(text.substr(i)) : std::pair<char32_t, std::size_t>{0, 0};
    if (length > 0) {
      if (IsControl(code))
        out += "\\u" + HexText(code, 4);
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
