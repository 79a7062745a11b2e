// Dropping root's privileges in a child process for one check.
#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {

int AsUnprivileged(const std::function<int()>& check) {
  if (geteuid() != 0) return check();
  const passwd* user = getpwnam(UnprivilegedUser);
  const group* users = getgrnam(UnprivilegedGroup);
  if (!user || !users) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group first: once the user is dropped, the group can no longer be.
    if (setgroups(0, nullptr) != 0 || setgid(users->gr_gid) != 0 || setuid(user->pw_uid) != 0) _exit(255);
    _exit(check());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

}  // namespace korvane::test
