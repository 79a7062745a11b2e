// One UTF-8 character read from the front of a text, and hexadecimal digits.
#include "base/utf8.h"

namespace korvane {

std::pair<char32_t, std::size_t> Utf8At(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || text.size() < length) return {0, 0};
  // The mask keeps the code bits of the lead byte: 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, the smallest code that needs that many bytes: E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

std::string HexText(unsigned value, int digits) {
  std::string text;
  // The highest digit comes first: 27 in 2 digits gives 1 at shift 4, then b at shift 0.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += HexDigits[(value >> shift) & 0xF];
  return text;
}

}  // namespace korvane
