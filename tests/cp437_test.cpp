// The code page 437 glyph table and the lookup of typed characters.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace korvane
