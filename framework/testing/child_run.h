// For tests of the framework's quit: running a piece of code in a child
// process made by fork, and reading back its console and its exit code.
#ifndef ORBENTA_FRAMEWORK_TESTING_CHILD_RUN_H_
#define ORBENTA_FRAMEWORK_TESTING_CHILD_RUN_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runtime/console.h"

namespace kv::testing {

struct Ending {
  std::string output;  // what the child wrote on its standard output
  int exit_code = -1;  // -1 when it did not exit by itself
};

// Runs `body` in a child process whose console is its standard output; a
// child that comes back from `body` writes "<after>" and exits with 0.
inline Ending RunInChild(const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  int pipe_ends[2];
  EXPECT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[1]);
    rt::SetConsole(nullptr);
    body();
    std::fputs("<after>", stdout);
    std::fflush(stdout);
    std::_Exit(0);
  }
  close(pipe_ends[1]);
  Ending ending;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    ending.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) ending.exit_code = WEXITSTATUS(status);
  return ending;
}

// The console output of lines written by the quit.
inline std::string QuitLines(const std::vector<std::string>& lines) {
  std::string output;
  for (const std::string& line : lines) output += "\r\n" + line;
  return output;
}

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_CHILD_RUN_H_
