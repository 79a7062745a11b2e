// Checks that depend on the process not being allowed everything: as root
// they run in a child process that has dropped to the user nobody, as any
// other user they run as they are.
#pragma once

#include <functional>

namespace korvane::test {

// The user and group that root drops to.
inline constexpr const char* UnprivilegedUser = "nobody";
inline constexpr const char* UnprivilegedGroup = "nogroup";

// The check's result, from a child process as nobody when run as root (its
// result must fit an exit status, 0 to 255); -1 when the child could not
// drop its privileges or did not end normally.
int AsUnprivileged(const std::function<int()>& check);

}  // namespace korvane::test
