// What the tests and benchmarks that run peer programs in child processes
// have in common (tests/queue, tests/gateway, bench/queue_vs_sqlite): start
// one with its output in a file, wait for its exit code, read its lines.
// POSIX only.
#ifndef ORBENTA_TESTS_QUEUE_PEER_PROCESSES_H_
#define ORBENTA_TESTS_QUEUE_PEER_PROCESSES_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace peer {

// Starts `program` with `args` in a child process, its standard output going
// to `output` (made anew) and, when `folder` is not empty, in `folder`. The
// child ends with 126 when it cannot be so set up, 127 when `program` does
// not start.
pid_t StartPeer(const char* program, const std::vector<std::string>& args,
                const std::string& output, const std::string& folder = "");

// Waits for the child `pid`: its exit code, or 128 + the signal that ended it.
int ExitCode(pid_t pid);

// The lines of `text` that are not empty, in order.
std::vector<std::string> NonEmptyLines(const std::string& text);

}  // namespace peer

#endif  // ORBENTA_TESTS_QUEUE_PEER_PROCESSES_H_
