// The keys of a typed line.
#include "editor/shell/line_edit.h"

#include <algorithm>

#include "editor/shell/key_codes.h"
#include "platform/platform.h"

namespace korvane {
namespace {

// The characters a line can hold: no control character.
bool Printable(char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; }

bool Refused(char c, std::string_view refused) { return refused.find(c) != std::string_view::npos; }

void Insert(LineEdit& line, std::string_view characters) {
  // The min keeps the unsigned subtraction from wrapping when the text is at its limit. Characters
  // beyond the room left are dropped without a tone.
  const std::string_view fits = characters.substr(0, MaxLineLength - std::min(line.text.size(), MaxLineLength));
  line.text.insert(line.position, fits);
  line.position += fits.size();
}

// The paste's characters that the line takes; refused ones are left out
// with one tone for the paste.
LineKey InsertPaste(LineEdit& line, std::string_view pasted, std::string_view refused) {
  std::string characters;
  bool refusedAny = false;
  for (char c : pasted) {
    // Control characters in a paste, line ends among them, are skipped silently and do not count
    // as refused.
    if (!Printable(c)) continue;
    if (Refused(c, refused))
      refusedAny = true;
    else
      characters += c;
  }
  Insert(line, characters);
  // Refused here only asks for the tone; the accepted characters are already in. Pasting "A*B"
  // with "*" refused inserts "AB".
  return refusedAny ? LineKey::Refused : LineKey::Edited;
}

// A word is a run of characters other than blanks.
std::size_t PreviousWordStart(const std::string& text, std::size_t position) {
  while (position > 0 && text[position - 1] == ' ') --position;
  while (position > 0 && text[position - 1] != ' ') --position;
  // From position 9 in "MY TRIP" with two trailing blanks, the first loop stops at 7 and the
  // second at 3, the T.
  return position;
}

// From position 2 in "MY TRIP" the blank is skipped to 3 and the word to 7, just past the P.
std::size_t NextWordEnd(const std::string& text, std::size_t position) {
  while (position < text.size() && text[position] == ' ') ++position;
  while (position < text.size() && text[position] != ' ') ++position;
  return position;
}

}  // namespace

// Each branch keeps the position between 0 and the text's size, which insert and erase need. Enter
// and Esc leave the text as it is.
LineKey EditLineKey(LineEdit& line, const std::string& key, std::string_view refused) {
  std::string& text = line.text;
  std::size_t& position = line.position;
  if (key == Enter) return LineKey::Ended;
  if (key == Escape) return LineKey::GivenUp;
  if (IsPaste(key)) return InsertPaste(line, PastedText(key), refused);
  if (key == Backspace) {
    if (position > 0) text.erase(--position, 1);
  } else if (key == DeleteKey) {
    if (position < text.size()) text.erase(position, 1);
  } else if (key == LeftKey) {
    if (position > 0) --position;
  } else if (key == RightKey) {
    if (position < text.size()) ++position;
  } else if (key == CtrlLeftKey) {
    position = PreviousWordStart(text, position);
  } else if (key == CtrlRightKey) {
    position = NextWordEnd(text, position);
  } else if (key == HomeKey || key == std::string(1, CtrlAKey)) {
    position = 0;
  } else if (key == EndKey || key == std::string(1, CtrlEKey)) {
    position = text.size();
  } else if (key == std::string(1, CtrlUKey)) {
    text.clear();
    position = 0;
  } else if (key.size() == 1 && Refused(key[0], refused)) {
    // Tested after the editing keys, so the refused characters cannot disable Enter, Esc or
    // Backspace.
    return LineKey::Refused;
  } else if (key.size() == 1 && Printable(key[0])) {
    Insert(line, key);
  }
  // Keys that match nothing above also end here, with the line unchanged and no tone.
  return LineKey::Edited;
}

}  // namespace korvane
