#include "framework/messaging/queue/queue_answers.h"

#include <cstdint>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/work_area.h"
#include "framework/messaging/queue/queue_locks.h"
#include "framework/messaging/queue/queue_records.h"
#include "framework/messaging/queue/shared_tables.h"

namespace kv {
namespace {

// Opens "KV2.DBF" at the pending connect record and writes `answer` into
// its KV_R5 under the record lock. False when the table could not be opened.
bool Answer(const char* answer) {
  if (!OpenSharedTable(shared_table::kMessageFile)) return false;
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.GoTo(RecordNumberOf(ActiveServerRow().At(server_row::kPendingConnect)));
  if (TakeRecordLock()) {
    WriteField(message_record::kR5, answer);
  } else {
    ReportLockFailure();
  }
  return true;
}

}  // namespace

void QueueAccept() {
  if (!Answer(message_record::kTrue)) return;
  const uint32_t number = dbf::DefaultEngine().RecordNumber();
  EditRows(var::kServers, [number] {
    const rt::Value& receiver = ActiveServerRow();
    receiver.At(server_row::kAcceptedConnections).Append(number);
    receiver.Set(server_row::kCurrentConnection, number);
  });
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({ReadField(message_record::kR1)});
  // Closing writes KV_R5 and releases the record lock.
  KV_CVFILE();
}

void QueueRefuse() {
  if (Answer(message_record::kFalse)) KV_CVFILE();
}

}  // namespace kv
