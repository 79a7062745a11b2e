// Reading UTF-8 and the locale's encoding into code page 437.
#include "platform/cp437_text.h"

#include <langinfo.h>

#include <cstdio>
#include <cstring>

#include "base/utf8.h"
#include "platform/cp437.h"

namespace korvane {
namespace {

// Converts outside text one character at a time: a decoder yields a code point, Take finds its
// place in the set and appends one byte, and the first failure ends the work with the fault kept
// beside the text converted so far. LocaleToCp437 and ListTextToCp437 choose the decoding and
// leave UTF-8 to Utf8ToCp437. What the locale functions answer follows the process's current
// LC_CTYPE.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Adds a code point to the text; false, with the fault noted, for one the
// set lacks.
bool Take(Cp437Text& converted, char32_t code) {
  const std::optional<std::uint8_t> character = UnicodeToCp437(code);
  if (!character) {
    converted.fault = Cp437Text::Fault::NotInSet;
    converted.character = code;
    return false;
  }
  converted.text += static_cast<char>(*character);
  return true;
}

Cp437Text NotInEncoding(Cp437Text converted, char byte) {
  converted.fault = Cp437Text::Fault::NotInEncoding;
  converted.byte = static_cast<std::uint8_t>(byte);
  return converted;
}

bool LocaleIsAscii() {
  const char* codeset = nl_langinfo(CODESET);
  // The first is glibc's name for the codeset of the C locale.
  return std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0 ||
         std::strcmp(codeset, "US-ASCII") == 0;
}

}  // namespace

ByteRead ReadLocaleByte(std::mbstate_t& state, char byte, char32_t& code) {
  if (static_cast<unsigned char>(byte) < 0x80) {
    // Drops any half-read character without a word, so a caller that must report one checks before
    // the call, as LocaleToCp437 does.
    state = {};
    code = static_cast<unsigned char>(byte);
    return ByteRead::Character;
  }
  wchar_t wide = 0;
  const std::size_t length = std::mbrtowc(&wide, &byte, 1, &state);
  if (length == static_cast<std::size_t>(-2)) return ByteRead::Pending;
  if (length == static_cast<std::size_t>(-1)) {
    // mbrtowc leaves the state unspecified after an error, so it must be cleared before the next
    // byte.
    state = {};
    return ByteRead::Malformed;
  }
  code = static_cast<char32_t>(wide);
  return ByteRead::Character;
}

Cp437Text Utf8ToCp437(std::string_view text) {
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  Cp437Text converted;
  while (!text.empty()) {
    const auto [code, length] = Utf8At(text);
    if (length == 0) return NotInEncoding(std::move(converted), text[0]);
    if (!Take(converted, code)) return converted;
    text.remove_prefix(length);
  }
  return converted;
}

Cp437Text LocaleToCp437(std::string_view text) {
  if (LocaleIsAscii()) return Utf8ToCp437(text);
  Cp437Text converted;
  std::mbstate_t state{};
  std::size_t begins = 0;  // where the character being read begins
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character cut short by a byte below 128.
    if (begins < i && static_cast<unsigned char>(text[i]) < 0x80)
      return NotInEncoding(std::move(converted), text[begins]);
    char32_t code = 0;
    switch (ReadLocaleByte(state, text[i], code)) {
      case ByteRead::Pending: continue;
      case ByteRead::Malformed: return NotInEncoding(std::move(converted), text[begins]);
      case ByteRead::Character:
        if (!Take(converted, code)) return converted;
        // Moves only when a character is complete: for 61 C3 A9 in a UTF-8 locale it goes 0, 1, 3.
        // With 61 C3 62 it is still 1 at the 62, so the fault names C3.
        begins = i + 1;
    }
  }
  // The text ended while a character was still pending.
  if (begins < text.size()) return NotInEncoding(std::move(converted), text[begins]);
  return converted;
}

std::string LocaleEncoding() { return LocaleIsAscii() ? "UTF-8" : nl_langinfo(CODESET); }

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool WrittenInUtf8(std::string_view text) {
  // Pure ASCII gives false, which costs ListTextToCp437 nothing: those bytes read the same either
  // way.
  bool beyondAscii = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto [code, length] = Utf8At(text.substr(i));
    if (length == 0) return false;
    beyondAscii = beyondAscii || code >= 0x80;
    i += length;
  }
  return beyondAscii;
}

Cp437Text ListTextToCp437(std::string_view text) {
  if (WrittenInUtf8(text)) return Utf8ToCp437(text);
  // The fault stays None, so a list read byte for byte is never refused.
  return Cp437Text{std::string(text)};
}

std::string RefusalWords(const Cp437Text& converted, std::string_view encoding) {
  // Room for "U+", eight hex digits and the terminator.
  char number[16];
  if (converted.fault == Cp437Text::Fault::NotInSet) {
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(converted.character));
    return "code page 437 has no character \"" + Utf8Character(converted.character) + "\" (" + number + ")";
  }
  std::snprintf(number, sizeof number, "%02X", converted.byte);
  return "the byte " + std::string(number) + " begins no character in " + std::string(encoding);
}

}  // namespace korvane
