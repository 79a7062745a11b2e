// The code page 437 glyph table, the lookup of typed characters, and texts
// in UTF-8 or the locale's encoding read into the set.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

#include "platform/cp437_text.h"

namespace korvane {
namespace {

TEST(Cp437, AllGlyphsDifferAndPrintableAsciiIsItself) {
  std::set<char32_t> glyphs;
  for (int c = 0; c < 256; ++c) glyphs.insert(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(glyphs.size(), 256u);
  for (int c = 32; c <= 126; ++c) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c)), static_cast<char32_t>(c));
}

TEST(Cp437, GlyphsOfControlCodesBoxesAndTheUpperHalf) {
  const std::pair<int, char32_t> cases[] = {
      {201, U'╔'}, {187, U'╗'}, {200, U'╚'}, {188, U'╝'}, {186, U'║'}, {205, U'═'},  // the dialog boxes
      {196, U'─'}, {179, U'│'}, {197, U'┼'}, {219, U'█'}, {176, U'░'},               // lines and blocks
      {1, U'☺'},   {3, U'♥'},   {13, U'♪'},  {24, U'↑'},  {31, U'▼'},  {127, U'⌂'},  // control codes
      {128, U'Ç'}, {130, U'é'}, {156, U'£'}, {225, U'ß'}, {227, U'π'}, {248, U'°'},
      {254, U'■'}, {255, U'\u00A0'}, {0, U'\0'},
  };
  for (auto [character, glyph] : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(character)), glyph) << character;
}

TEST(Cp437, TypedCharactersFindTheirCharacter) {
  for (int c = 0; c < 256; ++c) {
    const auto character = static_cast<std::uint8_t>(c);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(character)), character) << c;
  }
  // Control keys stay control keys; the look-alike Greek letters are taken.
  const std::pair<char32_t, std::optional<std::uint8_t>> cases[] = {
      {U'\t', 9}, {U'\x1b', 27}, {U'\x7f', 127}, {U'β', 225}, {U'μ', 230},
      {U'€', std::nullopt}, {U'中', std::nullopt}, {U'\U0001F600', std::nullopt},
  };
  for (auto [code, character] : cases) EXPECT_EQ(UnicodeToCp437(code), character) << static_cast<long>(code);
}

TEST(Cp437, LowerCaseTakesTheCapitalsOfTheSetToTheirSmallLetters) {
  // Every capital whose small letter the set has, by their glyphs.
  const std::u32string capitals = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÇÜÉÄÅÆÖÑ";
  const std::u32string smalls = U"abcdefghijklmnopqrstuvwxyzçüéäåæöñ";
  std::string upper, lower;
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    upper += static_cast<char>(*UnicodeToCp437(capitals[i]));
    lower += static_cast<char>(*UnicodeToCp437(smalls[i]));
  }
  EXPECT_EQ(Cp437LowerCase(upper), lower);
  // Every other character stays as it is: small letters, the accented
  // letters that have no capital in the set, digits, symbols and Greek.
  for (int c = 0; c < 256; ++c) {
    const std::string character(1, static_cast<char>(c));
    if (upper.find(character) == std::string::npos) {
      EXPECT_EQ(Cp437LowerCase(character), character) << c;
    }
  }
}

// The locale of LC_CTYPE for as long as the value lives.
class CtypeLocale {
 public:
  explicit CtypeLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    set_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CtypeLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  bool Set() const { return set_; }

 private:
  std::string before_;
  bool set_ = false;
};

TEST(Cp437Text, Utf8TextsInTheSetAndWhereTheyCannotBe) {
  struct Case {
    std::string text;
    std::string inSet;
    Cp437Text::Fault fault = Cp437Text::Fault::None;
    std::string words = {};  // of the fault
  };
  const Case cases[] = {
      {"flaps \u00e9", "flaps \x82"},
      {"\u00bd \u2591 \u03c0 \u00a0", "\xab \xb0 \xe3 \xff"},  // ½ ░ π and the no-break space
      {"\xEF\xBB\xBF" "a", "a"},                         // a byte-order mark is no part of the text
      {"\u263a\u2302", "\x01\x7f"},                          // the glyphs of the control codes stand for them
      {"5 \u20ac", "5 ", Cp437Text::Fault::NotInSet, "code page 437 has no character \"\u20ac\" (U+20AC)"},
      {"\U0001F600", "", Cp437Text::Fault::NotInSet, "code page 437 has no character \"\U0001F600\" (U+1F600)"},
      {"a\x82", "a", Cp437Text::Fault::NotInEncoding, "the byte 82 begins no character in UTF-8"},
      {"\xC3", "", Cp437Text::Fault::NotInEncoding, "the byte C3 begins no character in UTF-8"},       // cut short
      {"\xC0\xA9", "", Cp437Text::Fault::NotInEncoding, "the byte C0 begins no character in UTF-8"},  // overlong
      {"\xED\xA0\x80", "", Cp437Text::Fault::NotInEncoding, "the byte ED begins no character in UTF-8"},  // surrogate
  };
  for (const Case& c : cases) {
    const Cp437Text converted = Utf8ToCp437(c.text);
    EXPECT_EQ(converted.text, c.inSet) << c.text;
    EXPECT_EQ(converted.fault, c.fault) << c.text;
    if (converted.Refused()) {
      EXPECT_EQ(RefusalWords(converted, "UTF-8"), c.words);
    }
  }
  // Every character of the set but 0 comes back from its UTF-8 form.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)).text, all);
}

// The locale's encoding is read through it; the C locale's ASCII reads as UTF-8.
TEST(Cp437Text, TheLocalesEncoding) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    const CtypeLocale set(locale);
    ASSERT_TRUE(set.Set()) << locale;
    EXPECT_EQ(LocaleEncoding(), "UTF-8") << locale;
    EXPECT_EQ(LocaleToCp437("caf\u00e9 \u00b0").text, "caf\x82 \xf8") << locale;
    EXPECT_EQ(LocaleToCp437("x\xE9y").fault, Cp437Text::Fault::NotInEncoding) << locale;
    EXPECT_EQ(LocaleToCp437("x\u4e2d").character, U'\u4e2d') << locale;
  }
  // What the terminal reads, a byte at a time.
  const CtypeLocale set("C.UTF-8");
  std::mbstate_t state{};
  char32_t code = 0;
  EXPECT_EQ(ReadLocaleByte(state, '\xC3', code), ByteRead::Pending);
  EXPECT_EQ(ReadLocaleByte(state, '\xA9', code), ByteRead::Character);
  EXPECT_EQ(code, U'\u00e9');
  EXPECT_EQ(ReadLocaleByte(state, '\xA9', code), ByteRead::Malformed);
  EXPECT_EQ(ReadLocaleByte(state, 'a', code), ByteRead::Character);
  EXPECT_EQ(code, U'a');
}

// A list written in UTF-8 reads as UTF-8; a list of code page 437 bytes,
// whose bytes above 127 do not form UTF-8, byte for byte.
TEST(Cp437Text, ListsInUtf8OrInTheSet) {
  EXPECT_EQ(ListTextToCp437("5,flaps \u00e9\r\n-1,x\r\n").text, "5,flaps \x82\r\n-1,x\r\n");
  EXPECT_EQ(ListTextToCp437("5,flaps \x82\r\n-1,x\r\n").text, "5,flaps \x82\r\n-1,x\r\n");
  EXPECT_EQ(ListTextToCp437("10,\x01\xC8").text, "10,\x01\xC8");
  EXPECT_EQ(ListTextToCp437("\xEF\xBB\xBF" "5,a\r\n").text, "5,a\r\n");
  EXPECT_EQ(ListTextToCp437("5,ascii").text, "5,ascii");
  EXPECT_TRUE(ListTextToCp437("5,\u20ac").Refused());
  EXPECT_FALSE(WrittenInUtf8("plain ascii"));
  EXPECT_TRUE(WrittenInUtf8("\u00e9"));
  EXPECT_FALSE(WrittenInUtf8("\x82\xe9"));
}

}  // namespace
}  // namespace korvane
