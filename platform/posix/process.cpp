/*
 * Finds the running program's own file, and starts child processes with posix_spawn and waits for
 * them. StartProcess fills a Process with the child's pid; started() holds while that pid is
 * positive. Wait and Close both set it back to -1, so a started child is waited for at most once,
 * and after Close it is never waited for.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/posix/errno_map.h"
#include "platform/posix/native_path.h"

extern char** environ;

namespace platform {

Status ModulePath(std::string* path) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length < 0) return ErrnoStatus("Cannot find the program's own file", errno);
  // readlink neither terminates the buffer nor reports a cut: a length that fills the whole buffer
  // may be cut short, so it is taken as too long.
  if (static_cast<size_t>(length) == sizeof buffer) {
    return Status::Error(kOsFilenameTooLong, "The program's own path is too long");
  }
  path->assign(buffer, static_cast<size_t>(length));
  return Status::Ok();
}

bool Process::started() const { return process_ > 0; }

Status Process::Wait() {
  if (!started()) return Status::Error(kOsInvalidHandle, "No process to wait for");
  const pid_t pid = static_cast<pid_t>(process_);
  int status = 0;
  // Retried when a signal interrupts the wait; any other failure returns before process_ is reset,
  // so Wait may be called again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ErrnoStatus("Cannot wait for process " + std::to_string(pid), errno);
  }
  process_ = -1;
  return Status::Ok();
}

// The child is left to run on; if it ends before this process, it stays a
// zombie only until this process ends.
void Process::Close() { process_ = -1; }

Status StartProcess(const ProcessStart& start, Process* process) {
  const std::string program = NativePath(start.program);
  std::vector<char*> argv;
  // The native program path is also argv[0]; the pointers point into program and start.arguments,
  // which both outlive the posix_spawn call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : start.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child keeps only stdin, stdout and stderr: every descriptor numbered above stderr is
  // closed in the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error rather than setting errno, so that code is passed on; on failure
  // *process is left untouched.
  if (error != 0) return ErrnoStatus("Cannot start " + start.program, error);
  *process = Process();
  process->process_ = pid;
  return Status::Ok();
}

}  // namespace platform
