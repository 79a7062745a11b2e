// The entries of a MACRO list file: a name, then key codes up to a closing
// number at or below -1.
#include "format/macro_list.h"

#include "base/errors.h"
#include "base/numbers.h"
#include "platform/list_fields.h"

namespace korvane {
namespace {

// A number field above -1 as one key code: rounded, halves to even; 5 when
// that is not 0 to 255.
char KeyCode(float value) {
  const double code = RoundHalfEven(value);
  if (!(code >= 0 && code <= 255)) throw ErrorCode(ErrorNumber::ArgumentOutOfRange);
  return static_cast<char>(static_cast<std::uint8_t>(code));
}

// The commands after the last slot, up to the end entry or the end of the
// file. They are not kept, so their key codes are not checked, and a list
// that ends without its end entry ends the count.
int CommandsLeftOut(TextFieldReader& reader) {
  int commands = 0;
  for (;;) {
    std::string name;
    while (name.empty()) {
      if (reader.OnlyEmptyFieldsLeft()) return commands;
      name = reader.ReadText(" \t");
    }
    bool keys = false;
    float closing = 0;
    for (;;) {
      if (reader.OnlyEmptyFieldsLeft()) return commands + (keys ? 1 : 0);
      if ((closing = static_cast<float>(reader.ReadNumber())) <= -1) break;
      keys = true;
    }
    if (keys)
      ++commands;
    else if (closing == -1)
      return commands;
  }
}

}  // namespace

int ReadMacroList(std::string text, MacroList& list, const std::function<void(int slot)>& entryRead) {
  TextFieldReader reader(std::move(text));
  bool ended = false;
  for (int i = 1; i <= MacroCapacity && !ended; ++i) {
    MacroEntry& entry = list.entries[static_cast<std::size_t>(i)];
    entry.MacroName.clear();
    // An unquoted name loses trailing tabs as well as blanks: a tab typed
    // after a name would make it one that no comment matches.
    while (entry.MacroName.empty()) entry.MacroName = reader.ReadText(" \t");
    entry.MacroKeys.clear();
    float closing = 0;
    // Number fields are single-precision reals; the first at or below -1
    // closes the series.
    while ((closing = static_cast<float>(reader.ReadNumber())) > -1) entry.MacroKeys += KeyCode(closing);
    if (entry.MacroKeys.empty()) {
      if (closing == -1) {
        ended = true;
        list.MacroCount = static_cast<std::int16_t>(i - 1);
      } else {
        --i;  // a skipped entry: the next one takes its slot
      }
    }
    entryRead(i);
  }
  list.Whole = ended;
  if (ended) return 0;
  // Every slot was filled without the end entry: the first 99 commands are
  // kept, as a list with its end entry in the last slot keeps them, and the
  // last slot's command is left out with those after it.
  list.MacroCount = MacroCapacity - 1;
  return 1 + CommandsLeftOut(reader);
}

}  // namespace korvane
