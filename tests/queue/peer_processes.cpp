/*
 * Forks and execs peer programs with standard output in a file, reaps them into a shell-style exit
 * code, and splits captured output into lines; a test calls StartPeer, then ExitCode on that pid
 * before it reads the output file.
 */
#include "tests/queue/peer_processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace peer {

pid_t StartPeer(const char* program, const std::vector<std::string>& args,
                const std::string& output, const std::string& folder) {
  const pid_t pid = fork();
  // The parent, and a failed fork's -1, leave here; only the child goes on to set itself up.
  if (pid != 0) return pid;
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  // execv takes the arguments as writable, though it does not write them.
  std::vector<char*> argv = {const_cast<char*>(program)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program, argv.data());
  _exit(127);
}

int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal maps like a shell's status: SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace peer
