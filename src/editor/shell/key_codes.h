// The key codes the menus and the line editor answer to: control keys as
// single characters, special keys as the extended key (code 0 and the
// scan code).
#pragma once

#include <string>

namespace korvane {

constexpr char CtrlAKey = 1, CtrlEKey = 5, TabKey = 9, CtrlKKey = 11, CtrlPKey = 16, CtrlUKey = 21, EscapeKey = 27;
constexpr char EnterKey = 13, BackspaceKey = 8;

inline const std::string Escape(1, EscapeKey), Enter(1, EnterKey), Backspace(1, BackspaceKey);
inline const std::string LeftKey("\0K", 2), RightKey("\0M", 2), HomeKey("\0G", 2), EndKey("\0O", 2),
    DeleteKey("\0S", 2);
inline const std::string UpKey("\0H", 2), DownKey("\0P", 2), PageUpKey("\0I", 2), PageDownKey("\0Q", 2),
    F1Key("\0;", 2);
inline const std::string CtrlLeftKey("\0s", 2), CtrlRightKey("\0t", 2);

// The keys that move through a list of rows: one row, one page, the first
// and the last.
inline const std::string RowMoveKeys = UpKey + DownKey + PageUpKey + PageDownKey + HomeKey + EndKey;

}  // namespace korvane
