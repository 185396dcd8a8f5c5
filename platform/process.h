// This process's program file, and starting and waiting for other programs.
#ifndef ORBENTA_PLATFORM_PROCESS_H_
#define ORBENTA_PLATFORM_PROCESS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace platform {

// The full path of the running program's file, in its long form.
Status ModulePath(std::string* path);

// What to start. Windows hands a program one command text and the program
// splits it itself; POSIX hands it a list of arguments. A caller gives both
// forms of the same arguments and each backend uses its own:
//   program       the file to start, by its full path (never searched for)
//   command_text  the Windows command line, passed unchanged
//   arguments     the POSIX arguments after the program's own name
struct ProcessStart {
  std::string program;
  std::string command_text;
  std::vector<std::string> arguments;
};

// A started process. Its handles (Windows) are closed by Close or when the
// process that started it ends.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  bool started() const;
  // Waits, without a time limit, until the process has ended.
  Status Wait();
  // Lets go of the process without waiting; it runs on.
  void Close();

 private:
  friend Status StartProcess(const ProcessStart&, Process*);
  intptr_t process_ = -1;  // POSIX: the pid; Windows: the process handle
  intptr_t thread_ = -1;   // Windows: the main thread's handle
};

// Starts `start` with the environment and the current folder of this process,
// handing it no open file other than the standard ones, and returns at once.
Status StartProcess(const ProcessStart& start, Process* process);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_PROCESS_H_
