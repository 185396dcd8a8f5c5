// A framework program on server level 2 for the tests and benchmarks of the
// message queue: one server in its own process, talking to the servers of
// other processes only through the shared folder's tables. It drives the
// framework through call texts, as a generated program does.
//
//   queue_peer alpha FOLDER         Alpha's side of a whole connection
//   queue_peer beta FOLDER          Beta's side of it
//   queue_peer receive FOLDER NAME  takes data until FOLDER/senders-done
//                                   exists and every record is examined
//   queue_peer send FOLDER NAME COUNT TARGET
//                                   connects to TARGET, then sends COUNT
//                                   data texts "NAME 1" to "NAME COUNT"
//
// The processes wait for each other through marker files in FOLDER:
// "NAME-ready" once a server's first poll is done. Everything the peer sees
// goes to standard output, one line each: "NOTE ..." from its handlers,
// "error GEN/SUB ..." for each run-time error, the framework's console
// lines, and at the end "data ..." for each data block received, in order.
// The exit code is 0 when it got through its part, 3 when a wait ran out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/messaging/messaging_receiving.h"
#include "framework/messaging/messaging_sends.h"
#include "framework/procedures.h"
#include "platform/file_operations.h"
#include "runtime/console.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"
#include "tests/queue/peer_support.h"

namespace peer {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPatience{120};

void Mark(const std::string& name) { std::ofstream(InFolder(name)) << name; }

void Await(const std::string& name) {
  const Clock::time_point give_up = Clock::now() + kPatience;
  while (!platform::FileExists(InFolder(name))) {
    if (Clock::now() > give_up) GiveUp("waiting for " + name);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// NOTE(values...): one line "NOTE" and the values.
rt::Value Note(rt::Args args) {
  std::string line = "NOTE";
  for (const rt::Value& value : args) line += " " + Shown(value);
  Line(line);
  return rt::Value();
}

bool Received(const std::string& text) {
  for (const std::string& block : DataBlocks()) {
    if (block == text) return true;
  }
  return false;
}

// The mode flags, which decide what the definition verbs define.
// A server on level 2 in the shared folder, whose receive veto is RV and
// whose input channel IN stores data in MAIL, BOX, IN.
void StartServer(const std::string& name) {
  Run("KV_ON()");
  Run("KV_SVSL('2')");
  kv::Sysmem(kv::sysmem::kSharedFolder) = Folder();
  Run("KV_NEWSERVER('" + name + "', 'Slave', '000')");
  Run("KV_RECVETO('RV')");
  SetFlags(1, 1, 0);
  Run("KV_NEWATOM('MAIL')");
  Run("KV_NEWSHELL('BOX')");
  Run("KV_NEWSUBSHELL('IN')");
  SetFlags(4, 0, 3);
  Run("KV_NEWCHANNEL('IN')");
  Run("KV_NEWATOM('MAIL')");
  Run("KV_NEWSHELL('BOX')");
  Run("KV_NEWSUBSHELL('IN')");
  Run("KV_SICH('IN')");
}

int veto_count = 0;

// A veto of the running server whose handler is `call_text`.
void Veto(const std::string& name, const std::string& call_text) {
  SetFlags(4, 0, 3);
  const std::string resistance = "R" + std::to_string(++veto_count);
  Run("KV_NEWVETO('" + name + "')");
  Run("KV_NEWCIRCUIT('C')");
  Run("KV_NEWBRANCH('B')");
  Run("KV_NRESIS('" + resistance + "')");
  Run("KV_NEWR(\"" + call_text + "\", 'Circuits\\C\\B\\" + resistance + "')");
}

void FirstPoll(const std::string& name) {
  Run("KV_CVSER()");
  Mark(name + "-ready");
}

void ShowDataBlocks() {
  std::string lines;
  for (const std::string& block : DataBlocks()) lines += "data " + block + "\n";
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
}

int Alpha() {
  StartServer("Alpha");
  Veto("RV", "NOTE('A recv', KV_RTCON(), KV_RTSV(), KV_RTSD())");
  Veto("PONG", "NOTE('A veto PONG')");
  ConnectionTo("Beta");
  FirstPoll("Alpha");
  Await("Beta-ready");
  Run("KV_CCONNECT()");
  Run("KV_CSV('PING')");
  Run("KV_CSD('hello Beta')");
  PollUntil("hello Alpha", kPatience, [] { return Received("hello Alpha"); });
  Run("KV_CDISCONNECT()");
  ShowDataBlocks();
  return 0;
}

int Beta() {
  StartServer("Beta");
  Veto("RV", "ACCEPTS()");
  Veto("PING", "NOTE('B veto PING', KV_SYSMEM[24])");
  FirstPoll("Beta");
  PollUntil("hello Beta", kPatience, [] { return Received("hello Beta"); });
  Run("KV_CSV('PONG')");
  Run("KV_CSD('hello Alpha')");
  PollUntil("the disconnect", kPatience, [] {
    return kv::ActiveServerRow().At(kv::server_row::kAcceptedConnections).Len() == 0;
  });
  ShowDataBlocks();
  return 0;
}

// The record count of KV2.DBF, through a handle of its own.
double RecordCount() {
  dbf::Engine counter(platform::DefaultFileSystem());
  return counter.OpenShared(InFolder(kv::shared_table::kMessageFile)) ? counter.RecordCount() : 0;
}

int Receive(const std::string& name) {
  StartServer(name);
  Veto("RV", "ACCEPTS()");
  FirstPoll(name);
  // Done once the senders are and a poll found nothing new; the files are
  // looked at only after such a poll.
  double last_mark = -1;
  PollUntil("the senders", kPatience, [&] {
    const double mark = kv::ActiveServerRow().At(kv::server_row::kPollMark).number();
    const bool idle = mark == last_mark;
    last_mark = mark;
    return idle && platform::FileExists(InFolder("senders-done")) && mark >= RecordCount();
  });
  ShowDataBlocks();
  return 0;
}

int Send(const std::string& name, int count, const std::string& target) {
  StartServer(name);
  ConnectionTo(target);
  Run("KV_CCONNECT()");
  for (int i = 1; i <= count; ++i) kv::KV_CSD(name + " " + std::to_string(i));
  return 0;
}

}  // namespace
}  // namespace peer

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::fputs("usage: queue_peer alpha|beta|receive|send FOLDER [NAME [COUNT TARGET]]\n", stderr);
    return 2;
  }
  rt::RegisterProcedure("NOTE", peer::Note);
  return peer::RunRole(args[1], [&] {
    const std::string& role = args[0];
    if (role == "alpha") return peer::Alpha();
    if (role == "beta") return peer::Beta();
    if (role == "receive" && args.size() >= 3) return peer::Receive(args[2]);
    if (role == "send" && args.size() >= 5) {
      return peer::Send(args[2], std::atoi(args[3].c_str()), args[4]);
    }
    return 2;
  });
}
