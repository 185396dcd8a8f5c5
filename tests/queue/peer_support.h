// What the test programs that play framework servers in a shared folder
// have in common (tests/queue/queue_peer, tests/gateway/gateway_peer): the
// folder, one line of output at a time, call texts, polling with a time
// limit, and the handlers and reports both use.
#ifndef ORBENTA_TESTS_QUEUE_PEER_SUPPORT_H_
#define ORBENTA_TESTS_QUEUE_PEER_SUPPORT_H_

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace peer {

// The shared folder, as given on the command line.
std::string& Folder();
// `name` in the shared folder.
std::string InFolder(const std::string& name);

// Writes `text` and a line break to standard output at once, so that a test
// reading it sees lines in the order they happened.
void Line(const std::string& text);

// A value as the lines show it: kv::testing::Literal.
std::string Shown(const rt::Value& value);

rt::Value Run(const std::string& call_text);

void SetFlags(int flag, int flag2, int flag3);

// Ends the process with exit code 3 after the line "timeout " + what.
[[noreturn]] void GiveUp(const std::string& what);

// Polls the message table until `done` holds; gives up after `patience`.
template <typename Done>
void PollUntil(const std::string& what, std::chrono::seconds patience, Done&& done) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) GiveUp(what);
    Run("KV_CVSER()");
  }
}

// ACCEPTS(): a receive veto handler that accepts every connect request.
rt::Value Accepts(rt::Args);

// The values of the data blocks received so far, in order.
std::vector<std::string> DataBlocks();

// Registers the framework and ACCEPTS, and reports every run-time error as
// a line "error GEN/SUB description file" whose hook answers false.
void StartFramework();

// Defines the connection LINK of the running server to the server
// `target`, with its own atom, shell and subshell, and selects it.
void ConnectionTo(const std::string& target);

// Runs a peer's role on the shared folder `folder`: StartFramework, then
// `role`, then every table closed and the output flushed. Returns the
// role's exit code.
int RunRole(const std::string& folder, const std::function<int()>& role);

}  // namespace peer

#endif  // ORBENTA_TESTS_QUEUE_PEER_SUPPORT_H_
