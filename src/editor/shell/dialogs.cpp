// Menu bar, message box, yes/no question, typed lines and the file listing.
#include "editor/shell/dialogs.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "editor/shell/help_box.h"
#include "editor/shell/key_codes.h"
#include "editor/shell/line_edit.h"
#include "editor/shell/program.h"

namespace korvane {
namespace {

// Draws the edited text in the cells from the field's first column to
// column 80, scrolled so that the edit position stays visible; cells past
// the text show what stood there before the edit began.
struct LineField {
  Screen& screen;
  int row;
  int column;
  // ReadLine takes it from the cursor's column onwards after the prompt is printed; Draw indexes
  // it by cell, so it must hold at least Width() characters.
  std::string under;  // the cells' characters before editing
  std::size_t offset = 0;

  int Width() const { return ScreenColumns - column + 1; }

  void Draw(const std::string& text, std::size_t position) {
    const auto width = static_cast<std::size_t>(Width());
    if (position < offset) offset = position;
    // Scrolls just far enough to bring the position into the last cell: with 70 cells, offset 0
    // and position 70, the offset becomes 1 and the cursor stands in cell 69, counted from 0.
    if (position >= offset + width) offset = position - width + 1;
    screen.Locate(row, column);
    std::string cells;
    for (std::size_t i = 0; i < width; ++i)
      cells += offset + i < text.size() ? text[offset + i] : under[i];
    screen.Print(cells);
    screen.Locate(row, column + static_cast<int>(position - offset));
  }
};

// Letters a to z of an ordinary key upper-cased; an extended key as it is.
std::string UpperKey(const std::string& key) { return key.size() == 1 ? UpperCase(key) : key; }

// The help of the questions and messages that take Y or N, or the
// spacebar; the others name their own.
const KeyHelp YesNoHelp[] = {{"Y", "yes"}, {"N", "no"}, {"F1, ?", "this help"}};
const KeyHelp SpacebarHelp[] = {{"Space", "go on"}, {"F1, ?", "this help"}};

// Help lines given by the caller win. Otherwise only the exact lists "yn" and one blank have
// standard help; any other list gets none, and KeyWait then treats F1 and "?" like other keys.
MenuHelp HelpOfKeys(std::string_view validKeys, MenuHelp help) {
  if (!help.empty()) return help;
  if (validKeys == "yn") return YesNoHelp;
  if (validKeys == " ") return SpacebarHelp;
  return {};
}

// An arrow or paging key accepted by a menu is written as an arrow glyph
// of code page 437; every other answer as its own character.
std::string AnswerGlyph(const std::string& key) {
  if (key.size() == 1) return key;
  const std::pair<const std::string&, char> glyphs[] = {
      {UpKey, 24}, {DownKey, 25}, {RightKey, 26}, {LeftKey, 27},
      {PageUpKey, 30}, {PageDownKey, 31}, {HomeKey, 17}, {EndKey, 16},
  };
  for (const auto& [extended, glyph] : glyphs)
    if (key == extended) return std::string(1, glyph);
  return " ";
}

}  // namespace

void BlankRow(Screen& s, int row) { PrintAt(s, row, 1, std::string(ScreenColumns, ' ')); }

void SpacebarWarning(Program& p, const std::string& message) {
  Warning(p, WaitFlag::Wait, "WARNING!", message, "Press spacebar to continue...", " ");
}

std::optional<std::string> MenuBarValue(Program& p, const std::string& prompt) {
  p.screen.Locate(3, 4);
  p.screen.Colour(15, 4, 3);
  std::optional<std::string> value = TypedValue(p, prompt);
  NormalColours(p.screen);
  return value;
}

void PrintAt(Screen& s, int row, int column, std::string_view text) {
  s.Locate(row, column);
  s.Print(text);
}

// The edge has right - left - 1 characters, so columns 8 and 68 give 59 between the corners. The
// right column must be greater than the left, or the count turns negative and converts to a huge
// size. The cells inside are left untouched.
void DrawBox(Screen& s, int top, int left, int bottom, int right) {
  const std::string edge(static_cast<std::size_t>(right - left - 1), static_cast<char>(205));
  PrintAt(s, top, left, "\xC9" + edge + "\xBB");
  for (int row = top + 1; row < bottom; ++row) {
    PrintAt(s, row, left, "\xBA");
    PrintAt(s, row, right, "\xBA");
  }
  PrintAt(s, bottom, left, "\xC8" + edge + "\xBC");
}

void NormalColours(Screen& screen) { screen.Colour(0, 7, 3); }

// The key must come already upper-cased, as KeyWait passes it: the letters of the list are raised
// here, those of the key are not.
bool IsValidKey(const std::string& key, std::string_view validKeys) {
  for (std::size_t i = 0; i < validKeys.size(); ++i) {
    if (validKeys[i] == '\0' && i + 1 < validKeys.size()) {
      // The i++ steps over the scan code as well, so a list with the up arrow (code 0 and H) does
      // not also accept the letter H.
      if (key == validKeys.substr(i++, 2)) return true;
    } else if (key == UpperCase(validKeys.substr(i, 1))) {
      return true;
    }
  }
  return false;
}

void RefusedKeyTone(Program& p) {
  p.platform.speaker.Tone(200, 1);
  p.platform.speaker.Tone(100, 1);
  p.platform.speaker.Alert();
}

// Help keys are tested before the valid keys, so a wait with help lines never returns F1 or "?".
// The help box itself waits through this function without help lines, which keeps one box from
// opening another.
std::string KeyWait(Program& p, std::string_view validKeys, const std::string& helpTitle, MenuHelp help) {
  for (;;) {
    std::string key = UpperKey(p.platform.console.WaitKey(p.screen));
    if (!help.empty() && IsHelpKey(key)) {
      ShowHelpBox(p, helpTitle, help);
      continue;
    }
    // An empty key is refused even when any key will do; NoCRMenu relies on this when it reads
    // key[0].
    if (!key.empty() && !IsNoKey(key) && (validKeys.empty() || IsValidKey(key, validKeys))) return key;
    RefusedKeyTone(p);
  }
}

std::string NoCRMenu(Program& p, const std::string& title, const std::string& prompt,
                     const std::string& information, std::string_view validKeys, MenuHelp help) {
  Screen& s = p.screen;
  // Kept for the error report. The title changes before the wait but the key only after it, so
  // until a key is accepted LastMenuKey still belongs to the menu before.
  p.shell.LastMenuTitle = title;
  p.shell.ModuleName = "NoCRMenu$ module";
  s.Colour(15, 4, 3);
  for (int row = 1; row <= 3; ++row) BlankRow(s, row);
  PrintAt(s, 1, 5, title);
  const std::string maker = p.shell.ProgramTitle + " from " + "Palmreed";
  // Right-aligned to end in column 79: 27 characters start in column 53.
  PrintAt(s, 1, ScreenColumns - static_cast<int>(maker.size()), maker);
  s.Colour(15, 1);
  // Centred with a blank on each side: a prompt of 40 characters starts its leading blank in
  // column 19 and ends with its trailing one in column 60.
  PrintAt(s, 2, 39 - FloorHalf(static_cast<int>(prompt.size())), " " + prompt + " ");
  s.Colour(15, 4);
  PrintAt(s, 3, 78 - static_cast<int>(information.size()), " " + information);
  PrintAt(s, 3, 5, "Enter choice: _");
  std::string key = KeyWait(p, validKeys, "Keys of the " + title, help);
  // A control key is written as its code page 437 glyph (Esc shows an arrow).
  PrintAt(s, 3, 19, AnswerGlyph(key));
  // An extended key is recorded as code 0, its first character. The cast keeps codes above 127
  // from turning negative.
  p.shell.LastMenuKey = NumberText(static_cast<unsigned char>(key[0]));
  p.platform.speaker.Tone(100, 0.2);
  NormalColours(s);
  return key;
}

std::string Warning(Program& p, WaitFlag waitFlag, const std::string& title, const std::string& message,
                    const std::string& prompt, std::string_view validKeys, MenuHelp help) {
  Screen& s = p.screen;
  p.shell.ModuleName = "Warning$ module";
  if (waitFlag == WaitFlag::Wait) {
    p.platform.speaker.Tone(2000, 0.5);
    p.platform.speaker.Tone(1000, 0.3);
  }
  s.Colour(15, 9, 3);
  DrawBox(s, 18, 8, 22, 68);
  PrintAt(s, 18, 10, " " + title + " ");
  s.Colour(1, 3);
  for (int row = 19; row <= 21; ++row) PrintAt(s, row, 9, std::string(59, ' '));
  s.Colour(15, 4);
  // Centred in the 59 cells between the side lines: 21 characters give 8 + 19 = 27 for the leading
  // blank and 28 to 48 for the text. At most 57 characters fit with both blanks; longer messages
  // overwrite the side lines.
  PrintAt(s, 20, 8 + FloorHalf(59 - static_cast<int>(message.size())), " " + message + " ");
  s.Colour(1, 3);
  // The region set here still holds for the Clear after the key wait; both paths reset it below.
  s.SetScrollRegion();
  s.Locate(22, 64 - static_cast<int>(prompt.size()));
  s.Colour(15, 9);
  if (!prompt.empty()) s.Print(" " + prompt + " ");
  std::string key;
  // Without the wait the box stays on the screen and the answer is an empty string.
  if (waitFlag == WaitFlag::Wait) {
    key = KeyWait(p, validKeys, "Keys of this message", HelpOfKeys(validKeys, help));
    NormalColours(s);
    s.Clear();
  }
  s.ResetScrollRegion();
  NormalColours(s);
  return key;
}

std::string YesOrNo(Program& p, int row, const std::string& prompt, std::string_view validKeys, MenuHelp help) {
  Screen& s = p.screen;
  p.shell.ModuleName = "YesOrNo$ module";
  p.platform.speaker.Tone(2000, 0.2);
  s.Colour(15, 0);
  for (int r = row; r <= row + 2; ++r) BlankRow(s, r);
  // The prompt is right-aligned so that its underscore falls in column 71 whatever its length,
  // which is where the answer is written over it: 30 characters start in column 40 and end in 69.
  PrintAt(s, row + 1, 70 - static_cast<int>(prompt.size()), prompt + " _");
  std::string key = KeyWait(p, validKeys, "Keys of this question", HelpOfKeys(validKeys, help));
  PrintAt(s, row + 1, 71, key);
  p.platform.speaker.Tone(200, 0.05);
  return key;
}

std::optional<std::string> ReadLine(Program& p, const std::string& prompt, std::string_view refused) {
  Screen& s = p.screen;
  s.Print(prompt);
  // A prompt that fills the row leaves the cursor past column 80, where the field would have no
  // cells to draw in.
  if (s.CursorColumn() > ScreenColumns) s.NewLine();
  LineField field{s, s.CursorRow(), s.CursorColumn(), s.RowText(s.CursorRow(), s.CursorColumn())};
  LineEdit line;
  for (;;) {
    field.Draw(line.text, line.position);
    const LineKey done = EditLineKey(line, p.platform.console.WaitKey(s), refused);
    if (done == LineKey::Ended) break;
    if (done == LineKey::GivenUp) {
      s.NewLine();
      return std::nullopt;
    }
    if (done == LineKey::Refused) RefusedKeyTone(p);
  }
  field.offset = 0;
  // Shows the finished line from its start. The position is held to the last cell so that Draw
  // does not scroll again: 100 characters in 70 cells give position 69 and offset 0.
  field.Draw(line.text, std::min(line.text.size(), static_cast<std::size_t>(field.Width() - 1)));
  s.NewLine();
  return line.text;
}

// Unquoted, a comma ends the value and makes the line fail, even with nothing after it; quoted,
// "A, B" is one value. The value is written even when the result is false, so callers must test
// the result first.
bool ParseTypedValue(std::string_view line, std::string& value) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    // A blank line is a valid, empty value, which TypedValue returns as an empty string; no value
    // at all means Esc.
    value.clear();
    return true;
  }
  std::string_view rest = line.substr(start);
  std::string_view after;
  if (rest[0] == '"') {
    std::size_t close = rest.find('"', 1);
    // Without a closing quote the value runs to the end of the line, trailing blanks included.
    value = std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    if (close != std::string_view::npos) after = rest.substr(close + 1);
  } else {
    std::size_t comma = rest.find(',');
    value = std::string(rest.substr(0, comma));
    // For a value that is empty or all blanks find_last_not_of gives npos, and npos + 1 wraps to
    // 0, so the erase leaves an empty string.
    value.erase(value.find_last_not_of(" \t") + 1);
    if (comma != std::string_view::npos) after = rest.substr(comma);
  }
  return after.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::string> TypedValue(Program& p, const std::string& prompt) {
  for (;;) {
    const std::optional<std::string> line = ReadLine(p, prompt);
    if (!line) return std::nullopt;
    std::string value;
    if (ParseTypedValue(*line, value)) return value;
    p.screen.Print("Redo from start");
    p.screen.NewLine();
  }
}

std::string DemoInformation(const FrameStore& store) {
  return ShownDemoName(store.DemoName()) + "    " + StripBlanks(NumberText(store.FrameCount())) + "/" +
         StripBlanks(RealText(store.DemoLength()));
}

std::string ShownDemoName(const std::string& demoName) {
  constexpr std::size_t Longest = 20;
  if (demoName.size() <= Longest) return demoName;
  // Keeps 17 characters and adds three dots, 20 in all; a name of exactly 20 is shown whole.
  return demoName.substr(0, Longest - 3) + "...";
}

void FileListing(Program& p, const std::string& pattern) {
  Screen& s = p.screen;
  const Listing listing = p.files.List(pattern);
  s.Print(listing.directory);
  s.NewLine();
  for (const ListingEntry& entry : listing.entries) {
    // Splits at the last dot, but a name whose only dot comes first stays whole with no extension.
    // TRIP.DEM becomes 8 + 4 + 6 = 18 characters.
    std::size_t dot = entry.name.rfind('.');
    std::string name = entry.name.substr(0, dot == 0 ? std::string::npos : dot);
    std::string extension = dot == 0 || dot == std::string::npos ? "" : entry.name.substr(dot);
    // Taking the larger size pads short names without cutting long ones.
    name.resize(std::max<std::size_t>(name.size(), 8), ' ');
    extension.resize(std::max<std::size_t>(extension.size(), 4), ' ');
    const std::string cell = name + extension + (entry.directory ? "<DIR> " : "      ");
    // With cells of 18 the fifth would start in column 73 and end in 90, so it goes to the next
    // row. The test for column 1 avoids an empty row before a cell wider than the screen.
    if (s.CursorColumn() > 1 && s.CursorColumn() + static_cast<int>(cell.size()) - 1 > ScreenColumns)
      s.NewLine();
    s.Print(cell);
  }
  if (s.CursorColumn() > 1) s.NewLine();
  s.Print(NumberText(static_cast<std::int64_t>(listing.freeBytes)) + " Bytes free");
  s.NewLine();
}

}  // namespace korvane
