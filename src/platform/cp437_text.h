// Texts from outside the program in code page 437: a text in UTF-8, or in
// the locale's encoding as a terminal or a command line gives it, turned
// into the set's characters, with the first character the set lacks.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

namespace korvane {

// How one byte of a text in the locale's encoding reads.
enum class ByteRead {
  Character,  // it ends a character: the code point is given
  Pending,    // the character's bytes are still coming
  Malformed,  // it begins or goes on with no character of the encoding; the state starts again
};

// The next byte of a text in the locale's encoding (LC_CTYPE), read with the
// state of the bytes before it. Bytes below 128 stand for themselves.
ByteRead ReadLocaleByte(std::mbstate_t& state, char byte, char32_t& code);

// A text in code page 437, or where it cannot be.
struct Cp437Text {
  enum class Fault {
    None,
    NotInSet,       // the character has no place in code page 437
    NotInEncoding,  // the bytes at the byte given form no character of the text's encoding
  };
  std::string text;  // the characters up to the fault, one byte each
  Fault fault = Fault::None;
  char32_t character = 0;  // NotInSet: the character
  std::uint8_t byte = 0;   // NotInEncoding: the first byte of the bytes

  bool Refused() const { return fault != Fault::None; }
};

// A UTF-8 text in code page 437; a leading byte-order mark is no part of it.
Cp437Text Utf8ToCp437(std::string_view text);

// A text in the locale's encoding in code page 437. The C locale names no
// encoding beyond ASCII, and whatever gives it other bytes nearly always
// gives UTF-8: there the text is read as UTF-8.
Cp437Text LocaleToCp437(std::string_view text);

// The name of the encoding LocaleToCp437 reads: "UTF-8", "ISO-8859-1".
std::string LocaleEncoding();

// Whether the locale's own encoding (LC_CTYPE) is UTF-8, as a terminal
// shows it: the C locale's ASCII is not.
bool LocaleIsUtf8();

// A text whose bytes above 127 are all well-formed UTF-8, with at least one
// such character: a text written in UTF-8 rather than in code page 437,
// whose characters above 127 seldom form UTF-8 by chance.
bool WrittenInUtf8(std::string_view text);

// The text of a list file (a comment list, say) in code page 437: a list
// written in UTF-8 is read as UTF-8, any other byte for byte, each byte a
// character of the set as the lists of old are written.
Cp437Text ListTextToCp437(std::string_view text);

// Why a text was refused, in words: "code page 437 has no character "€"
// (U+20AC)", "the byte C3 begins no character in UTF-8".
std::string RefusalWords(const Cp437Text& converted, std::string_view encoding);

}  // namespace korvane
