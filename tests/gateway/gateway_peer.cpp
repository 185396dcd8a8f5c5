// The two sides of a level-3 link for its end-to-end test, each a framework
// program in its own process on one shared folder:
//
//   gateway_peer gateway FOLDER  a stand-in for the gateway "TCPIP": a
//                                server on level 2 that accepts every
//                                connect, writes down each record it
//                                examines to FOLDER/gateway-records.txt,
//                                answers the client's veto with the data
//                                "hello client" and the veto DATA_ARRIVAL,
//                                and ends once the client has disconnected
//   gateway_peer client FOLDER   server CLIENT on level 3, started in
//                                FOLDER (whose VETOPATH.TXT names FOLDER),
//                                reaching REMOTE through the gateway
//   gateway_peer late-client FOLDER
//                                the same client, but its first poll comes
//                                only after the gateway has answered
//
// The gateway marks FOLDER/gateway-ready once its first poll is done and
// FOLDER/gateway-answered once it has sent its answer. Each
// record line is "op sender 'text' #id": the op code, the sender, the veto
// or data text (none for a connect or disconnect) and the connection id
// (for a connect, the record's own number, which becomes the id). Standard
// output gets "NOTE ..." lines from the handlers, "error GEN/SUB ..." for
// each run-time error, the framework's console lines and at the end "data
// ..." for each data block received. The exit code is 0 when the side got
// through its part, 3 when a wait ran out.
#include <algorithm>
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
#include "framework/messaging/gateway/level3_methods.h"
#include "framework/messaging/messaging_receiving.h"
#include "framework/procedures.h"
#include "platform/file_operations.h"
#include "platform/text_rules.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"
#include "tests/queue/peer_support.h"

namespace peer {
namespace {

constexpr std::chrono::seconds kPatience{60};

bool data_arrived = false;

// The client's handler of DATA_ARRIVAL, noted before it runs: the body
// registered as QELMIX3.
rt::Value DataArrival(rt::Args) {
  Line("NOTE DATA_ARRIVAL");
  data_arrived = true;
  return kv::QELMIX3();
}

void ShowDataBlocks() {
  for (const std::string& block : DataBlocks()) Line("data " + block);
}

std::string Field(dbf::Engine& table, const char* name) {
  return std::string(platform::TrimmedView(table.GetField(name).text()));
}

// The gateway's record of what it examined: each record of KV2.DBF up to
// the gateway's poll mark that another server sent it.
class RecordLog {
 public:
  RecordLog() : out_(InFolder("gateway-records.txt")) {}

  // Writes down the records examined since the last call.
  void CatchUp() {
    const double mark = kv::ActiveServerRow().At(kv::server_row::kPollMark).number();
    if (mark <= written_) return;
    dbf::Engine table(platform::DefaultFileSystem());
    if (!table.OpenShared(InFolder(kv::shared_table::kMessageFile))) GiveUp("KV2.DBF");
    for (; written_ < mark; ++written_) {
      table.GoTo(static_cast<int64_t>(written_) + 1);
      namespace record = kv::message_record;
      const std::string op = Field(table, record::kOpCode);
      const std::string sender = Field(table, record::kR1);
      if (sender == "TCPIP") continue;
      std::string line = op + " " + sender;
      if (op == record::kOpConnect) {
        line += " #" + rt::NumberText(written_ + 1);
      } else {
        if (op != record::kOpDisconnect) line += " '" + Field(table, record::kR3) + "'";
        line += " #" + Field(table, record::kR4);
        if (op == record::kOpVeto) vetos_.push_back(Field(table, record::kR3));
      }
      out_ << line << "\n" << std::flush;
    }
  }

  bool SawVeto(const std::string& name) const {
    return std::find(vetos_.begin(), vetos_.end(), name) != vetos_.end();
  }

 private:
  std::ofstream out_;
  double written_ = 0;
  std::vector<std::string> vetos_;
};

int Gateway() {
  Run("KV_ON()");
  Run("KV_SVSL('2')");
  kv::Sysmem(kv::sysmem::kSharedFolder) = Folder();
  Run("KV_NEWSERVER('TCPIP', 'Slave', '000')");
  Run("KV_RECVETO('RV')");
  SetFlags(4, 0, 3);
  Run("KV_NEWVETO('RV')");
  Run("KV_NEWCIRCUIT('C')");
  Run("KV_NEWBRANCH('B')");
  Run("KV_NRESIS('R')");
  Run("KV_NEWR('ACCEPTS()', 'Circuits\\C\\B\\R')");
  Run("KV_CVSER()");
  std::ofstream(InFolder("gateway-ready")) << "ready";
  RecordLog log;
  PollUntil("the client's veto", kPatience, [&] {
    log.CatchUp();
    return log.SawVeto("SENDVETO");
  });
  Run("KV_CSD('hello client')");
  Run("KV_CSV('DATA_ARRIVAL')");
  std::ofstream(InFolder("gateway-answered")) << "answered";
  PollUntil("the disconnect", kPatience, [&] {
    log.CatchUp();
    return kv::ActiveServerRow().At(kv::server_row::kAcceptedConnections).Len() == 0;
  });
  log.CatchUp();
  return 0;
}

bool Received(const std::string& text) {
  for (const std::string& block : DataBlocks()) {
    if (block == text) return true;
  }
  return false;
}

void AwaitAnswer() {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!std::ifstream(InFolder("gateway-answered"))) {
    if (std::chrono::steady_clock::now() > give_up) GiveUp("the gateway's answer");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// `poll_first`: the client polls once before it sends anything; otherwise
// its first poll comes after the gateway's answer is in the table.
int Client(bool poll_first) {
  Run("KV_ON()");
  Run("KV_NEWSERVER('CLIENT', 'Slave', '000')");
  Run("KV_SVSL('3')");
  Run("KV_SICH('MY_INPUT_CHANNEL')");
  Run("KV_DSAP('REMOTE', '192.0.2.7', '7000')");
  ConnectionTo("REMOTE");
  if (poll_first) Run("KV_CVSER()");
  Run("KV_CCONNECT()");
  Run("KV_CSD('hello gateway')");
  Run("KV_CSV('PING')");
  if (!poll_first) AwaitAnswer();
  PollUntil("the gateway's answer", kPatience,
            [] { return data_arrived && Received("hello client"); });
  Run("KV_CDISCONNECT()");
  ShowDataBlocks();
  return 0;
}

}  // namespace
}  // namespace peer

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 2 ||
      (args[0] != "gateway" && args[0] != "client" && args[0] != "late-client")) {
    std::fputs("usage: gateway_peer gateway|client|late-client FOLDER\n", stderr);
    return 2;
  }
  // Registered first, so that it, not the framework's own, is QELMIX3.
  rt::RegisterProcedure("QELMIX3", peer::DataArrival);
  return peer::RunRole(args[1], [&] {
    return args[0] == "gateway" ? peer::Gateway() : peer::Client(args[0] == "client");
  });
}
