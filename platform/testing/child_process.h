// Running a piece of a test in a forked child: another process, as a peer
// that writes, locks or cuts a file would be.
#ifndef ORBENTA_PLATFORM_TESTING_CHILD_PROCESS_H_
#define ORBENTA_PLATFORM_TESTING_CHILD_PROCESS_H_

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace platform::testing {

// Runs `child` in a forked process and returns its exit code (100 when it
// did not exit, say it was killed by a signal).
inline int InChild(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace platform::testing

#endif  // ORBENTA_PLATFORM_TESTING_CHILD_PROCESS_H_
