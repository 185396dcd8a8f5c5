#include "platform/self_deletion.h"

#include <unistd.h>

#include "platform/posix/native_path.h"
#include "platform/process.h"

namespace platform {
namespace {

// $1 is the process id, $2 the file. The loop ends once process $1 no
// longer runs file $2: it ended, or its id now belongs to another program.
constexpr char kDeleteWhenEnded[] =
    "while [ /proc/\"$1\"/exe -ef \"$2\" ]; do sleep 0.1; done; rm -f -- \"$2\"";

}  // namespace

Status StartSelfDeletion(const std::string& own_path) {
  ProcessStart start;
  start.program = "/bin/sh";
  start.arguments = {"-c", kDeleteWhenEnded, "sh", std::to_string(getpid()), NativePath(own_path)};
  Process shell;
  Status started = StartProcess(start, &shell);
  shell.Close();
  return started;
}

}  // namespace platform
