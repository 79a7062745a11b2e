// The keys of a typed line: scripts of keystrokes and the line, and the
// cursor's place, that they leave; and typed lines on the screen.
#include "editor/shell/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/dialogs.h"
#include "support/test_program.h"

namespace korvane::test {
namespace {

using Keys = std::vector<std::string>;

// Each character of the text as a typed key.
Keys Typed(const std::string& text) {
  // Each character becomes a string of length one by count, so a zero byte or one above 127 still
  // makes a key of its own.
  Keys keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// The left script is taken by value and grown, so a chain such as Typed("abc") + Keys{LeftKey} +
// Typed("X") leaves its parts as they were.
Keys operator+(Keys keys, const Keys& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

const std::string CtrlA(1, CtrlAKey), CtrlE(1, CtrlEKey), CtrlU(1, CtrlUKey);
// The length 2 is given because the text ends in a zero byte; without it the string would stop at
// \x84 and the zero would no longer be a refused character.
const std::string Comment132And0("\x84\0", 2);

// Each script starts from an empty line and goes key by key through EditLineKey, so a case checks
// how keys work together as well as the last one. The expected value holds both the text and the
// cursor's place, counted from 0.
TEST(LineEdit, KeystrokeScriptsAndTheLineTheyLeave) {
  struct Case {
    const char* what;
    Keys keys;
    LineEdit line;
    std::string refused = {};
  };
  const std::string full(MaxLineLength, 'a');
  // For Ctrl-Left, "one two  three" leaves the cursor at 14; two steps back pass the starts of
  // "three" at 9 and "two" at 4, and the X typed there moves it to 5. In "a paste within the
  // limit" one place is left, so of "xyz" only the x goes in and the cursor stands at 1.
  const Case cases[] = {
      {"typing", Typed("abc"), {"abc", 3}},
      {"Left and typing inserts", Typed("abc") + Keys{LeftKey, LeftKey} + Typed("X"), {"aXbc", 2}},
      {"Right back to the end", Typed("abc") + Keys{LeftKey, LeftKey, RightKey, RightKey, RightKey} + Typed("d"),
       {"abcd", 4}},
      {"Left stops at the start", Typed("ab") + Keys{LeftKey, LeftKey, LeftKey} + Typed("X"), {"Xab", 1}},
      {"Home and End", Typed("abc") + Keys{HomeKey} + Typed("X") + Keys{EndKey} + Typed("Y"), {"XabcY", 5}},
      {"Ctrl-A and Ctrl-E", Typed("abc") + Keys{CtrlA} + Typed("1") + Keys{CtrlE} + Typed("2"), {"1abc2", 5}},
      {"Backspace before the cursor", Typed("abcd") + Keys{LeftKey, LeftKey, Backspace}, {"acd", 1}},
      {"Backspace at the start", Typed("ab") + Keys{HomeKey, Backspace}, {"ab", 0}},
      {"Delete under the cursor", Typed("abcd") + Keys{HomeKey, DeleteKey, RightKey, DeleteKey}, {"bd", 1}},
      {"Delete at the end", Typed("ab") + Keys{DeleteKey}, {"ab", 2}},
      {"Ctrl-U clears the line", Typed("abc") + Keys{LeftKey, CtrlU} + Typed("x"), {"x", 1}},
      {"Ctrl-Left by words", Typed("one two  three") + Keys{CtrlLeftKey, CtrlLeftKey} + Typed("X"),
       {"one Xtwo  three", 5}},
      {"Ctrl-Right by words", Typed("one two") + Keys{HomeKey, CtrlRightKey, CtrlRightKey, CtrlRightKey},
       {"one two", 7}},
      {"a paste at the cursor without its controls", Typed("ab") + Keys{LeftKey, PasteKey("X\r\nY\tZ\x1b")},
       {"aXYZb", 4}},
      {"a paste within the limit", Keys{PasteKey(full.substr(1))} + Keys{HomeKey, PasteKey("xyz")},
       {"x" + full.substr(1), 1}},
      {"typing at the limit", Keys{PasteKey(full)} + Typed("b"), {full, MaxLineLength}},
      {"keys that no line takes", Typed("ab") + Keys{ExtendedKey(UnknownKeyScanCode), F1Key, UpKey, PageDownKey,
                                                     "\t", std::string(1, CtrlKKey), ExtendedKey(3)},
       {"ab", 2}},
      {"a refused character typed", Typed("a\x84" "b") + Keys{std::string(1, '\0')}, {"ab", 2}, Comment132And0},
      {"a paste without its refused characters", Keys{PasteKey("a\x84" "b")}, {"ab", 2}, Comment132And0},
      {"characters beyond ASCII", Typed("\x82\xE1\xFF"), {"\x82\xE1\xFF", 3}},
  };
  for (const Case& c : cases) {
    LineEdit line;
    // Ended is the one result ruled out here, so a script may hold keys that are refused or do
    // nothing, but not Enter.
    for (const std::string& key : c.keys) EXPECT_NE(EditLineKey(line, key, c.refused), LineKey::Ended) << c.what;
    EXPECT_EQ(line, c.line) << c.what << ": \"" << line.text << "\" at " << line.position;
  }
}

// One line goes through all the calls, so the last check also shows what the earlier ones left
// alone. From "ab" with the cursor at 1, Enter, Esc and the refused key change nothing; the paste
// of "c\x84" returns Refused yet still puts in its c; then d goes in behind it: "acdb", cursor at
// 3.
TEST(LineEdit, EnterEndsEscGivesUpAndARefusedCharacterIsTold) {
  LineEdit line{"ab", 1};
  EXPECT_EQ(EditLineKey(line, Enter), LineKey::Ended);
  EXPECT_EQ(EditLineKey(line, Escape), LineKey::GivenUp);
  EXPECT_EQ(EditLineKey(line, "\x84", Comment132And0), LineKey::Refused);
  EXPECT_EQ(EditLineKey(line, PasteKey("c\x84"), Comment132And0), LineKey::Refused);
  EXPECT_EQ(EditLineKey(line, PasteKey("d"), Comment132And0), LineKey::Edited);
  EXPECT_EQ(line, (LineEdit{"acdb", 3}));
}

TEST(ReadLine, EscGivesTheLineUpAndThePasteIsTypedOnTheScreen) {
  TestProgram t;
  t.p.screen.Locate(5, 1);
  // The keys are queued before the call that reads them, because ReadLine does not return until
  // the line is ended or given up.
  t.Type("abc");
  t.Key(Escape);
  EXPECT_EQ(ReadLine(t.p, "Name: "), std::nullopt);
  // Giving up still moves to the start of the next row, so the second prompt below appears on row
  // 6.
  EXPECT_EQ(t.p.screen.CursorRow(), 6);
  EXPECT_EQ(t.p.screen.CursorColumn(), 1);

  t.Type("ad");
  t.Key(LeftKey);
  // Left puts the cursor between a and d, the paste loses its line end and does not end the line
  // by it, and the separate Enter does.
  t.Key(PasteKey("bc\r\n"));
  t.Key(Enter);
  EXPECT_EQ(TypedValue(t.p, "Name: "), "abcd");
  // Eleven columns are read for ten characters, so the blank behind the text is checked too.
  EXPECT_EQ(t.Text(6, 1, 11), "Name: abcd ");
  EXPECT_TRUE(t.speaker.tones.empty());

  // A menu-bar prompt given up: nothing, and the colours normal again.
  t.Key(Escape);
  EXPECT_EQ(MenuBarValue(t.p, " Please enter frame number: "), std::nullopt);
  EXPECT_EQ(t.p.screen.Background(), 7);
}

}  // namespace
}  // namespace korvane::test
