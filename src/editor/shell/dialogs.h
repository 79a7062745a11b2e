// The dialogs through which every screen talks to the user: the menu bar,
// the message box, the yes/no question, the reading of typed lines and
// values, and the file listing; and the shared colours and tones.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/shell/help_box.h"

namespace korvane {

struct Program;
class Screen;
class FrameStore;

// Writes text at a position (off the screen fails with 5).
void PrintAt(Screen& screen, int row, int column, std::string_view text);
// The row cleared to blanks in the current colours.
void BlankRow(Screen& screen, int row);
// A double-lined box frame with its corners at the given rows and columns,
// in the current colours.
void DrawBox(Screen& screen, int top, int left, int bottom, int right);

// Black on grey, border cyan: the work area, restored after every dialog.
void NormalColours(Screen& screen);

// Whether a key is one of the valid keys: characters (letters in any case)
// and extended keys, each written as code 0 and its scan code.
bool IsValidKey(const std::string& key, std::string_view validKeys);

// Waits for one of the valid keys (any key for an empty list, but never a
// paste or an unknown sequence), refused keys sounding two short tones;
// letters come back upper-cased. F1 and "?" open the help lines given.
std::string KeyWait(Program& p, std::string_view validKeys, const std::string& helpTitle = {}, MenuHelp help = {});

// The menu bar and its key wait; a menu given its help lines opens them in
// the help box on F1 or "?".
std::string NoCRMenu(Program& p, const std::string& title, const std::string& prompt,
                     const std::string& information, std::string_view validKeys, MenuHelp help = {});
// Whether the message box waits for a key, with its alert tones, or is
// only drawn and left on the screen.
enum class WaitFlag { NoWait, Wait };

// The message box and the yes/no question open their help lines on F1 or
// "?" while they wait; those that take Y and N, or the spacebar, have
// theirs without naming them.
std::string Warning(Program& p, WaitFlag waitFlag, const std::string& title, const std::string& message,
                    const std::string& prompt, std::string_view validKeys, MenuHelp help = {});
// A "WARNING!" box with the message that waits for the spacebar.
void SpacebarWarning(Program& p, const std::string& message);
std::string YesOrNo(Program& p, int row, const std::string& prompt, std::string_view validKeys,
                    MenuHelp help = {});

// The two short tones of a refused key.
void RefusedKeyTone(Program& p);

// The prompt at the cursor and one line edited up to Enter (keys in
// line_edit.h); the refused characters sound the tone. Esc gives the line
// up. Either way the cursor ends at the start of the next line.
std::optional<std::string> ReadLine(Program& p, const std::string& prompt, std::string_view refused = {});
// One typed value: a line read as above and parsed, refused with
// "Redo from start" when a second value follows; no value after Esc.
std::optional<std::string> TypedValue(Program& p, const std::string& prompt);
// A typed value asked on the menu bar's third row, bright white on red,
// the colours normal again after it.
std::optional<std::string> MenuBarValue(Program& p, const std::string& prompt);
// The parse of a typed line; false when a second value follows.
bool ParseTypedValue(std::string_view line, std::string& value);

// The information line of the main menu, the frame menu and the save menu:
// "TRIP.DEM    40/950", the demo's name, its frames and its bytes.
std::string DemoInformation(const FrameStore& store);
// A demo named on the command line may have a long name: the information
// line shows at most 20 characters of it ("MY VERY LONG TRIP..."), so that
// the name and number prompts of row 3 keep their room.
std::string ShownDemoName(const std::string& demoName);

// Lists the directory entries matching the pattern at the cursor, with the
// directory path first and the free bytes last; 53 when nothing matches.
void FileListing(Program& p, const std::string& pattern);

}  // namespace korvane
