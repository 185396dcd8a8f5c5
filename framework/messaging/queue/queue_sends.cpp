#include "framework/messaging/queue/queue_sends.h"

#include <cstdint>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/messaging/queue/queue_poll.h"
#include "framework/messaging/queue/queue_records.h"
#include "framework/messaging/queue/shared_tables.h"
#include "runtime/compare.h"

namespace kv {
namespace {

using namespace message_record;

// A record of "KV2.DBF": the sender's polling starts before it at the
// latest, so that the sender sees every answer to it.
uint32_t AppendMessage(std::initializer_list<FieldValue> fields) {
  return AppendRecord(fields, StartPollingHere);
}

// Opens "KV2.DBF" and calls `append` with each peer name, unless the peer
// list is empty; then closes. A peer list that is not a list raises the
// argument error and writes nothing.
template <typename Append>
void ToEachPeer(Append&& append) {
  const rt::Value peers = Sysmem(sysmem::kPeerNames);
  if (rt::IsEmpty(peers) || peers.Len() == 0) return;
  if (!OpenSharedTable(shared_table::kMessageFile)) return;
  for (size_t entry = 1; entry <= peers.Len(); ++entry) append(peers.At(entry));
  KV_CVFILE();
}

// A veto or data record carrying `text` to each peer, or with no text a
// disconnect record, whose KV_R3 and KV_R5 stay blank.
void SendToEachPeer(const char* op_code, const rt::Value* text) {
  const rt::Value sender = ActiveServerRow().At(server_row::kName);
  const std::string id = ConnectionIdText(ActiveServerRow().At(server_row::kCurrentConnection));
  ToEachPeer([&](const rt::Value& target) {
    if (text == nullptr) {
      AppendMessage({{kOpCode, op_code}, {kR1, sender}, {kR2, target}, {kR4, id}});
    } else {
      AppendMessage({{kOpCode, op_code},
                     {kR1, sender},
                     {kR2, target},
                     {kR3, *text},
                     {kR4, id},
                     {kR5, kFalse}});
    }
  });
}

}  // namespace

void RegisterServerRecord(const rt::Value& server_row) {
  if (!OpenSharedTable(shared_table::kServerFile)) return;
  AppendRecord({{server_record::kName, server_row.At(server_row::kName)},
                {server_record::kType, server_row.At(server_row::kType)},
                {server_record::kEigenvalue, server_row.At(server_row::kEigenvalue)}});
  KV_CVFILE();
}

void QueueConnect() {
  ToEachPeer([](const rt::Value& target) {
    const uint32_t number = AppendMessage({{kOpCode, kOpConnect},
                                           {kR1, Sysmem(sysmem::kSourceServerName)},
                                           {kR2, Sysmem(sysmem::kSourceServerType)},
                                           {kR3, Sysmem(sysmem::kSourceServerEigenvalue)},
                                           {kR4, target},
                                           {kR5, kFalse}});
    if (number == 0) return;
    EditRows(var::kServers, [number] {
      const rt::Value& sender = ActiveServerRow();
      sender.Set(server_row::kCurrentConnection, number);
      sender.At(server_row::kAcceptedConnections).Append(number);
    });
  });
}

void QueueVeto(const rt::Value& veto) { SendToEachPeer(kOpVeto, &veto); }

void QueueData(const rt::Value& data) { SendToEachPeer(kOpData, &data); }

void QueueDisconnect() { SendToEachPeer(kOpDisconnect, nullptr); }

}  // namespace kv
